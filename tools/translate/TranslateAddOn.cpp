// The module entry points of the Translate add-on.

#include "ToolAddOn.h"
#include "Translate.h"
#include "TranslateInfo.h"

const tool_module kToolModule = {kTranslateInfo, create_tool<Translate>};

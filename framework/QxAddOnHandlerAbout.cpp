#include "QxAddOnHandler.h"

// FIXME: About windows arrive with the interface kit's windows.
void QxAddOnHandler::AboutRequested(QxAddOnInfo* /*record*/) {}

BWindow* QxAddOnHandler::PrepareAboutWindow(QxAddOnInfo* /*record*/)
{
    return nullptr;
}

/*
 * Asks through qx_alert; Replace is button 1, counting from 0, and a null name shows as "".
 */
#include "QxReplaceQuestion.h"

#include <string>

#include "QxAlert.h"

bool QxAskReplace(const char* name)
{
    std::string question = std::string("Replace \"") + (name ? name : "") + "\"?";
    return qx_alert("", question.c_str(), "Cancel", "Replace", nullptr, QX_WARNING_ALERT, 0) == 1;
}

#pragma once

// Private to the framework and its tests: a hook that answers every alert of
// the framework instead of the user.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "QxAlert.h"

using qx_alert_hook =
    std::function<int32(const std::string& title, const std::string& text,
                        const std::vector<std::string>& buttons, qx_alert_kind kind)>;

// Null gives the alerts back to the user.
void qx_set_alert_hook(qx_alert_hook hook);

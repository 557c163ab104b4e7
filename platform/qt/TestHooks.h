#pragma once

#include <TestInput.h>

namespace BPrivate {
// The answer hooks tests installed; empty functions when none.
BTestInput::AlertAnswerer test_alert_answerer();
BTestInput::MenuAnswerer test_menu_answerer();
BTestInput::FilePanelAnswerer test_file_panel_answerer();
} // namespace BPrivate

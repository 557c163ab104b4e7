#pragma once

#include <TestInput.h>

namespace BPrivate {
// The answer hooks tests installed; empty functions when none.
BTestInput::AlertAnswerer test_alert_answerer();
BTestInput::MenuAnswerer test_menu_answerer();
BTestInput::FilePanelAnswerer test_file_panel_answerer();
// Empties what BFilePanel::GetLastChosenDirectory reports.
void forget_last_panel_directory();
} // namespace BPrivate

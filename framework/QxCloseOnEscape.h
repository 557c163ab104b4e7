#pragma once

class BWindow;

// Escape closes window as its close box does (a quit request): a common
// filter the window owns. Call before the window runs, or with it locked.
void QxCloseOnEscape(BWindow* window);

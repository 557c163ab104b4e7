#pragma once

#include <functional>

// Runs body on a thread of its own while a BApplication of that signature
// runs the Qt event loop on the calling thread (the test's main thread), so
// that windows and alerts work; the application quits when body returns.
void run_in_application(const std::function<void()>& body,
                        const char* signature = "application/x-vnd.tovo-test");

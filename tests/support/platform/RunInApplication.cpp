/*
 * Runs the body beside the event loop and joins its thread before the application is destroyed.
 */
#include "RunInApplication.h"

#include <thread>

#include <Application.h>
#include <Message.h>

void run_in_application(const std::function<void()>& body, const char* signature)
{
    BApplication application(signature);
    std::thread thread([&] {
        body();
        be_app_messenger.SendMessage(B_QUIT_REQUESTED);
    });
    application.Run();
    thread.join();
}

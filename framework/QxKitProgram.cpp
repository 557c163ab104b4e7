// Started as a program, the library says what it is.
#include <Alert.h>
#include <Application.h>
#include <LibraryProgram.h>

int library_program_main()
{
    BApplication application("application/x-vnd.norvik-Qx");
    BAlert* alert = new BAlert("",
                               "This file is the shared library of the application "
                               "framework. It is not an application.",
                               "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
    alert->Go();
    return 0;
}

// Started as a program, the library says what it is. The dynamic loader runs
// the library's dependencies' initialisers before the entry point, so the
// application and the alert of the platform library are ready; the stack
// arrives without a return address, hence the realignment.
#include <cstdlib>

#include <Alert.h>
#include <Application.h>

#ifdef QX_PROGRAM_INTERPRETER
extern "C" const char qx_program_interpreter[] __attribute__((used, section(".interp"))) =
    QX_PROGRAM_INTERPRETER;
#endif

extern "C" [[noreturn]] __attribute__((force_align_arg_pointer, used)) void qx_program_main()
{
    {
        BApplication application("application/x-vnd.norvik-Qx");
        BAlert* alert = new BAlert("",
                                   "This file is the shared library of the application "
                                   "framework. It is not an application.",
                                   "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
        alert->Go();
    }
    exit(0);
}

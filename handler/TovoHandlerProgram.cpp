// Started as a program, the document handler add-on says what it is.
//
// The add-on file carries the dynamic loader's path (.interp) and an entry
// point, so that the loader can run it like an executable; loaded as an
// add-on, both are ignored. The loader runs the initialisers of everything
// the program needs but not those of the add-on itself (an executable's
// start code does that), so the entry goes through the C library's start,
// which runs them, then main, then exit.
#include <string>

#include <Alert.h>
#include <Application.h>

#ifdef TOVO_PROGRAM_INTERPRETER
extern "C" const char tovo_handler_interpreter[] __attribute__((used, section(".interp"))) =
    TOVO_PROGRAM_INTERPRETER;
#endif

// FIXME: the rights text is a placeholder, as in the handler's Info.
static const char* const kRights = "Copyright 2026 The Tovo developers";

// Exported, as the add-on contract asks; main is never mangled.
int main()
{
    BApplication application("application/x-vnd.norvik-TovoDocumentHandler");
    std::string text =
        std::string("This document handler creates and opens Tovo documents.\n\n") + kRights;
    BAlert* alert =
        new BAlert("", text.c_str(), "OK", nullptr, nullptr, B_WIDTH_AS_USUAL, B_INFO_ALERT);
    alert->Go();
    return 0;
}

extern "C" {

extern int __libc_start_main(int (*main)(int, char**, char**), int argc, char** argv,
                             void (*init)(), void (*fini)(), void (*rtldFini)(), void* stackEnd);

__attribute__((visibility("hidden"), used)) int tovo_handler_program_main(int, char**, char**)
{
    return main();
}

} // extern "C"

// The entry the loader jumps to, with the stack as the kernel laid it out
// (argc, then argv) and the loader's exit routine in the first argument
// register: it hands main, argc, argv, that routine and the stack's end to
// the C library's start, as an executable's start code does.
#if defined(TOVO_PROGRAM_INTERPRETER) && defined(__x86_64__)
asm(R"(
    .text
    .globl tovo_handler_entry
    .type tovo_handler_entry, @function
tovo_handler_entry:
    xor %ebp, %ebp
    mov %rdx, %r9
    pop %rsi
    mov %rsp, %rdx
    and $-16, %rsp
    push %rax
    push %rsp
    xor %r8d, %r8d
    xor %ecx, %ecx
    lea tovo_handler_program_main(%rip), %rdi
    call *__libc_start_main@GOTPCREL(%rip)
    hlt
    .size tovo_handler_entry, .-tovo_handler_entry
)");
#endif

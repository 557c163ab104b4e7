// Not part of the platform library: compiled into each shared object that
// runs as a program too (tovo_library_program).
//
// The object carries the dynamic loader's path (.interp) and an entry point,
// so that the loader can run it like an executable; loaded as a library,
// both are ignored. The loader runs the initialisers of everything the
// program needs but not those of the object itself (an executable's own
// start code does that), so the entry goes through the C library's start, as
// an executable's does: it runs this object's initialisers, then the
// program, then exit.
#include "LibraryProgram.h"

extern "C" __attribute__((visibility("hidden"))) const char library_program_interpreter[]
    __attribute__((used, section(".interp"))) = LIBRARY_PROGRAM_INTERPRETER;

extern "C" {

extern int __libc_start_main(int (*main)(int, char**, char**), int argc, char** argv,
                             void (*init)(), void (*fini)(), void (*rtldFini)(), void* stackEnd);

// Hidden, so that the entry reaches this object's own copy.
__attribute__((visibility("hidden"), used)) int library_program_start(int, char**, char**)
{
    return library_program_main();
}

} // extern "C"

// The entry the loader jumps to, with the stack as the kernel laid it out
// (argc, then argv) and the loader's exit routine in the first argument
// register. It does what an executable's start code does: hands the program,
// argc, argv, that routine and the stack's end to the C library's start,
// which runs the initialisers (none given here: it finds them in the
// object), the program and exit. Hidden: every such object has its own.
#if defined(__x86_64__)
asm(R"(
    .text
    .globl library_program_entry
    .hidden library_program_entry
    .type library_program_entry, @function
library_program_entry:
    xor %ebp, %ebp
    mov %rdx, %r9
    pop %rsi
    mov %rsp, %rdx
    and $-16, %rsp
    push %rax
    push %rsp
    xor %r8d, %r8d
    xor %ecx, %ecx
    lea library_program_start(%rip), %rdi
    call *__libc_start_main@GOTPCREL(%rip)
    hlt
    .size library_program_entry, .-library_program_entry
)");
#elif defined(__aarch64__)
asm(R"(
    .text
    .globl library_program_entry
    .hidden library_program_entry
    .type library_program_entry, %function
library_program_entry:
    mov x29, #0
    mov x30, #0
    mov x5, x0
    ldr x1, [sp]
    add x2, sp, #8
    mov x6, sp
    adrp x0, library_program_start
    add x0, x0, :lo12:library_program_start
    mov x3, #0
    mov x4, #0
    bl __libc_start_main
    brk #0
    .size library_program_entry, .-library_program_entry
)");
#else
#error "No program entry for this processor"
#endif

#pragma once

// A shared object (a library or an add-on) that runs as a program too, when
// started from the command line: see tovo_library_program in
// cmake/Tovo.cmake, which compiles LibraryProgram.cpp into it.
//
// The object defines library_program_main, which the program runs on the
// main thread once the object's initialisers have run; what it returns is
// the exit status. Loaded as a library, the object never calls it. Hidden:
// each object runs its own, never another's that it links against.
extern "C" __attribute__((visibility("hidden"))) int library_program_main();

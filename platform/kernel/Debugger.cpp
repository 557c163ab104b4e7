/*
 * Prints a message to stderr, then aborts the process.
 */
#include "OS.h"

#include <cstdio>
#include <cstdlib>

void debugger(const char* message)
{
    std::fprintf(stderr, "debugger: %s\n", message ? message : "");
    std::fflush(stderr);
    std::abort();
}

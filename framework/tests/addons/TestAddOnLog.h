#pragma once

// Shared by the test add-ons: each call of their entry points appends a line
// to the file named by $TOVO_TEST_ADD_ON_LOG, so tests can see what the
// framework called, also after the add-on is unloaded.

#include <cstdio>
#include <cstdlib>

inline void test_add_on_log(const char* line)
{
    const char* path = getenv("TOVO_TEST_ADD_ON_LOG");
    if (!path)
        return;
    if (FILE* file = fopen(path, "a")) {
        fprintf(file, "%s\n", line);
        fclose(file);
    }
}

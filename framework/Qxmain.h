#pragma once

// The entry of a document program: makes the QxApplication with the
// program's signature, runs it unless it failed to start, and deletes it.
// Returns 0.
int Qxmain(const char* signature);

#pragma once

#include <cstdio>

#include <SupportDefs.h>

// Batch work of the document handler, for the host executable's --export and
// --apply: saved documents read through the document's own code and rendered
// in full quality, without a window, a display or an application object.
// The handler add-on exports both entries (extern "C", so the host finds
// them by name once it has loaded the add-on).
//
// Messages: one line per finished file on progress ("wrote OUTPUT (W x H)"),
// one line per failure on errors ("tovo: FILE: what went wrong"). Outputs
// are written atomically: a failed or interrupted run leaves no partial
// file, and an existing file is either replaced whole or left as it was.
//
// Threads: each call runs on the caller's thread and the render pool; --apply
// also works on several pictures at once. Not to be called while an
// application runs in the same process.

// Exit codes of the host executable (the man page lists them).
enum
{
    TOVO_EXIT_OK = 0,
    // At least one output was not written; the others were.
    TOVO_EXIT_NOT_ALL_WRITTEN = 1,
    // The command line is wrong.
    TOVO_EXIT_USAGE = 2,
    // The document cannot be read; nothing was written.
    TOVO_EXIT_DOCUMENT = 3,
    // The application folder lacks a piece (the document handler).
    TOVO_EXIT_INSTALLATION = 4,
};

struct TovoBatchRequest
{
    // The folder of the executable, which the document relocates image
    // paths into.
    const char* applicationFolder;
    const char* document;
    // --export: the picture file to write.
    const char* output;
    // --apply: the pictures and the folder their outputs go into (made
    // when missing).
    const char* const* inputs;
    int32 inputCount;
    const char* outputDirectory;
    // Null or empty: from the output's extension (for --apply, the
    // input's; PNG when that cannot be written).
    const char* format;
    // 1..100 for lossy formats, -1 for the writer's default.
    int32 quality;
    // Pictures --apply works on at once; 0 for one per usable processor.
    int32 jobs;
    FILE* progress;
    FILE* errors;
};

typedef int (*tovo_batch_function)(const TovoBatchRequest* request);

extern "C" {
// Renders the document's picture at its full size and writes it to output.
// Returns one of the exit codes above.
int tovo_batch_export(const TovoBatchRequest* request);
// Applies the document's rubber and clay, re-sampled to each input's size,
// to every input. Returns TOVO_EXIT_OK only when every output was written.
int tovo_batch_apply(const TovoBatchRequest* request);
}

#pragma once

#include <string>
#include <vector>

#include <SupportDefs.h>

// What the host executable was asked to do, read from its arguments alone
// (nothing is opened or checked on disk here).
//
// Without a batch option the arguments are the files the window opens; they
// are left to the application (single-dash arguments too, which Qt takes for
// its own options). A batch option makes the run a batch run: everything it
// needs must be on the command line, and anything else is an error.
struct TovoCommandLine
{
    enum Mode
    {
        OPEN,    // the application with its window
        HELP,    // --help
        VERSION, // --version
        EXPORT,  // --export DOCUMENT OUTPUT
        APPLY,   // --apply DOCUMENT INPUT... --output-dir DIR
        USAGE,   // a bad command line; error says what is wrong
    };

    Mode mode = OPEN;
    std::string error;
    std::string document;
    // --export's output picture.
    std::string output;
    // --apply's pictures and the folder their outputs go into.
    std::vector<std::string> inputs;
    std::string outputDirectory;
    // Empty: from the output's extension (for --apply, the input's).
    std::string format;
    // 1..100, or -1 for the writer's default.
    int32 quality = -1;
};

TovoCommandLine parse_tovo_command_line(int argc, char** argv);

// The text of --help (which the man page mirrors, and a test compares).
std::string tovo_help_text();
// "tovo VERSION" and the rights line.
std::string tovo_version_text();

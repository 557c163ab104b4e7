/*
 * Turns the argument vector into a TovoCommandLine without touching the disk. A first pass looks
 * for help and version; a second collects operands, the mode and option values, and the checks
 * that depend on the final mode run after it, so options and operands may come in mixed order.
 * Failures go through one helper that builds a USAGE result carrying the message, so callers test
 * the mode before reading other fields. The help and version texts are built here too.
 */
#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifndef TOVO_VERSION
#error "TOVO_VERSION comes from the project's version in CMake"
#endif

namespace {

// An option that takes a value, as "--name VALUE" or "--name=VALUE".
struct ValueOption
{
    const char* longName;
    // nullptr when the option has no short form; take_value tests for that before comparing.
    const char* shortName;
};

const ValueOption kOutputDirectory = {"--output-dir", "-o"};
const ValueOption kFormat = {"--format", nullptr};
const ValueOption kQuality = {"--quality", nullptr};

// Builds a fresh result, so nothing parsed before the error leaks out: the paths are empty and
// quality stays -1.
TovoCommandLine usage(const std::string& error)
{
    TovoCommandLine line;
    line.mode = TovoCommandLine::USAGE;
    line.error = error;
    return line;
}

// Whether argument i is the option; *value is its value, taken from the
// argument itself after "=" or from the next one (then i moves on). A missing
// value leaves *missing true.
bool take_value(const ValueOption& option, int argc, char** argv, int* i, std::string* value,
                bool* missing)
{
    const char* argument = argv[*i];
    size_t length = std::strlen(option.longName);
    // The prefix match proves the argument has at least length characters, so reading
    // argument[length] stays inside the string or hits its terminator. With "--format=png", length
    // is 8, argument[8] is '=' and the value is "png"; "--formats" fails here and in the exact
    // comparison below.
    if (std::strncmp(argument, option.longName, length) == 0 && argument[length] == '=') {
        *value = argument + length + 1;
        return true;
    }
    if (std::strcmp(argument, option.longName) != 0 &&
        (option.shortName == nullptr || std::strcmp(argument, option.shortName) != 0))
        return false;
    // The following argument is taken whatever it looks like, so "-o --apply" makes "--apply" the
    // folder. Only the end of the vector counts as missing; the function still returns true then,
    // because the option itself was recognized.
    if (*i + 1 >= argc) {
        *missing = true;
        return true;
    }
    *value = argv[++*i];
    return true;
}

// Writes *quality only on success; the caller's default survives a rejected text.
bool parse_quality(const std::string& text, int32* quality)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol reports overflow through errno but does not clear it on success, so an older error
    // would otherwise reject a good number.
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    // end must reach the terminator: "9x" stops at 'x' and "abc" at its first letter, so both
    // fail. The range is checked on the long, before the narrowing to int32.
    if (errno != 0 || *end != '\0' || value < 1 || value > 100)
        return false;
    *quality = int32(value);
    return true;
}

} // namespace

TovoCommandLine parse_tovo_command_line(int argc, char** argv)
{
    // Help and version win over everything else, as users expect.
    for (int i = 1; i < argc; i++) {
        // Arguments after "--" are operands, so a file named "--help" can still be passed there.
        if (std::strcmp(argv[i], "--") == 0)
            break;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            TovoCommandLine line;
            line.mode = TovoCommandLine::HELP;
            return line;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            TovoCommandLine line;
            line.mode = TovoCommandLine::VERSION;
            return line;
        }
    }

    TovoCommandLine line;
    std::vector<std::string> operands;
    bool batchOptionGiven = false;
    bool optionsEnded = false;
    std::string quality;
    for (int i = 1; i < argc; i++) {
        const char* argument = argv[i];
        // A lone "-" is an operand. An empty argument is one too, and the test of argument[0]
        // settles it before argument[1] is read.
        if (optionsEnded || argument[0] != '-' || argument[1] == '\0') {
            operands.push_back(argument);
            continue;
        }
        if (std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
            continue;
        }
        if (std::strcmp(argument, "--export") == 0 || std::strcmp(argument, "--apply") == 0) {
            // Both names share the leading dashes, so the character at index 2 ('e' or 'a') tells
            // them apart.
            TovoCommandLine::Mode mode =
                argument[2] == 'e' ? TovoCommandLine::EXPORT : TovoCommandLine::APPLY;
            // OPEN here means that no batch mode has been chosen yet. Repeating the same option is
            // accepted; only a switch to the other one is an error.
            if (line.mode != TovoCommandLine::OPEN && line.mode != mode)
                return usage("--export and --apply cannot be used together");
            line.mode = mode;
            continue;
        }
        bool missing = false;
        std::string* value = nullptr;
        const ValueOption* option = nullptr;
        std::string text;
        // Pairs each option with the string it fills. take_value gets &i, so a value in its own
        // argument is skipped by the outer loop and never becomes an operand. When an option is
        // repeated, the last value wins.
        for (const auto& [candidate, target] :
             {std::pair{&kOutputDirectory, &line.outputDirectory},
              std::pair{&kFormat, &line.format}, std::pair{&kQuality, &quality}}) {
            if (take_value(*candidate, argc, argv, &i, &text, &missing)) {
                option = candidate;
                value = target;
                break;
            }
        }
        if (option != nullptr) {
            // Rejects both "--format" at the end and "--format=". Stored values are therefore
            // never empty, which lets the code below read an empty string as "not given".
            if (missing || text.empty())
                return usage(std::string(option->longName) + " needs a value");
            *value = text;
            batchOptionGiven = true;
            continue;
        }
        // Single-dash arguments of a window run are Qt's (-platform, -display).
        if (argument[1] != '-' && line.mode == TovoCommandLine::OPEN)
            continue;
        return usage(std::string("unknown option ") + argument);
    }

    // Parsed once after the loop, so only the last --quality is judged. It comes before the mode
    // checks, so a bad number is reported first even if the operands are wrong too.
    if (!quality.empty() && !parse_quality(quality, &line.quality))
        return usage("--quality takes a whole number from 1 to 100, not " + quality);

    switch (line.mode) {
    case TovoCommandLine::OPEN:
        // The operands are dropped in a window run; only the mode matters to the caller.
        if (batchOptionGiven)
            return usage("--output-dir, --format and --quality need --export or --apply");
        return line;
    case TovoCommandLine::EXPORT:
        if (!line.outputDirectory.empty())
            return usage("--output-dir belongs to --apply; --export names its output file");
        if (operands.size() != 2)
            return usage("--export takes a document and an output file");
        line.document = operands[0];
        line.output = operands[1];
        return line;
    case TovoCommandLine::APPLY:
        if (operands.size() < 2)
            return usage("--apply takes a document and at least one picture");
        if (line.outputDirectory.empty())
            return usage("--apply needs --output-dir");
        line.document = operands[0];
        // The first operand is the document and the rest are inputs in the order given. The size
        // check above guarantees at least one input.
        line.inputs.assign(operands.begin() + 1, operands.end());
        return line;
    // The loop only sets EXPORT or APPLY on a line that starts as OPEN, so the other modes do not
    // get this far.
    default:
        return line;
    }
}

std::string tovo_help_text()
{
    return "Usage: tovo [FILE...]\n"
           "       tovo --export DOCUMENT OUTPUT [--format FORMAT] [--quality N]\n"
           "       tovo --apply DOCUMENT INPUT... --output-dir DIR [--format FORMAT] "
           "[--quality N]\n"
           "\n"
           "Deform pictures with rubber and clay tools. Without options, opens a window for\n"
           "each FILE (a Tovo document or a picture), or one with the default picture.\n"
           "With --export or --apply it works without a window or a display.\n"
           "\n"
           "Options:\n"
           "  --export              render DOCUMENT in full quality, at the full size of\n"
           "                        its picture, into the picture file OUTPUT\n"
           "  --apply               apply the deformation of DOCUMENT (rubber and clay)\n"
           "                        to each INPUT picture, scaled to its size; one\n"
           "                        output per input\n"
           "  -o, --output-dir DIR  the folder --apply writes into (made when missing);\n"
           "                        each output is named after its input\n"
           "  --format FORMAT       the output format (png, jpeg, webp, tiff, bmp, ...);\n"
           "                        by default the one of OUTPUT's extension, for\n"
           "                        --apply the input's\n"
           "  --quality N           quality of lossy formats (JPEG, WebP), 1 to 100;\n"
           "                        default 90\n"
           "  -h, --help            show this help and exit\n"
           "  --version             show the version and exit\n"
           "\n"
           "Exit status: 0 every output was written; 1 some output was not written (its\n"
           "error names the file); 2 the command line is wrong; 3 the document cannot be\n"
           "read; 4 the installation is incomplete. See tovo(1).\n";
}

std::string tovo_version_text()
{
    // Starting from a std::string makes + join text; two plain character arrays cannot be added.
    return std::string("tovo ") + TOVO_VERSION + "\n";
}

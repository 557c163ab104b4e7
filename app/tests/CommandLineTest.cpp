/*
 * Checks the command line parser through a helper that turns a list of strings into an argc and
 * argv pair. A table covers which mode each command line selects, and separate tests look at the
 * stored fields, the wording of errors and the version text. No files are needed, since the parser
 * works on the arguments alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

// Takes the list by value because argv needs writable char pointers into strings that stay alive
// during the call. The result holds its own std::string copies, so it outlives them.
TovoCommandLine parse(std::vector<std::string> arguments)
{
    // Fills the program name slot, which the parser skips by starting at 1. It must precede the
    // pointer loop, since inserting moves the strings and would leave earlier pointers stale.
    arguments.insert(arguments.begin(), "tovo");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    // Ends the array with a null pointer as main's argv does; argc comes from arguments and does
    // not count it.
    argv.push_back(nullptr);
    return parse_tovo_command_line(int(arguments.size()), argv.data());
}

struct ModeCase
{
    std::vector<std::string> arguments;
    TovoCommandLine::Mode mode;
};

TEST(CommandLine, ModeOfEachCommandLine)
{
    const ModeCase cases[] = {
        {{}, TovoCommandLine::OPEN},
        {{"photo.jpg", "face.tovo"}, TovoCommandLine::OPEN},
        // Qt's own options of a window run, with their values.
        {{"-platform", "offscreen", "photo.jpg"}, TovoCommandLine::OPEN},
        {{"--help"}, TovoCommandLine::HELP},
        {{"-h"}, TovoCommandLine::HELP},
        {{"--export", "a.tovo", "--help"}, TovoCommandLine::HELP},
        {{"--version"}, TovoCommandLine::VERSION},
        {{"--export", "a.tovo", "a.png"}, TovoCommandLine::EXPORT},
        {{"a.tovo", "--export", "a.png"}, TovoCommandLine::EXPORT},
        {{"--apply", "a.tovo", "x.jpg", "-o", "out"}, TovoCommandLine::APPLY},
        {{"--apply", "a.tovo", "x.jpg", "--output-dir=out"}, TovoCommandLine::APPLY},
        // After "--" nothing is an option, not even --help.
        {{"--export", "--", "--help", "-a.png"}, TovoCommandLine::EXPORT},
        // Bad command lines.
        {{"--frobnicate"}, TovoCommandLine::USAGE},
        {{"--export", "a.tovo"}, TovoCommandLine::USAGE},
        {{"--export", "a.tovo", "a.png", "b.png"}, TovoCommandLine::USAGE},
        {{"--export", "a.tovo", "a.png", "-o", "out"}, TovoCommandLine::USAGE},
        {{"--export", "a.tovo", "a.png", "-x"}, TovoCommandLine::USAGE},
        {{"--apply", "a.tovo", "x.jpg"}, TovoCommandLine::USAGE},
        {{"--apply", "a.tovo", "-o", "out"}, TovoCommandLine::USAGE},
        {{"--apply", "a.tovo", "x.jpg", "-o"}, TovoCommandLine::USAGE},
        {{"--apply", "--export", "a.tovo", "x.png"}, TovoCommandLine::USAGE},
        {{"--format", "png", "photo.jpg"}, TovoCommandLine::USAGE},
        {{"--export", "a.tovo", "a.jpg", "--quality", "0"}, TovoCommandLine::USAGE},
        {{"--export", "a.tovo", "a.jpg", "--quality", "101"}, TovoCommandLine::USAGE},
        {{"--export", "a.tovo", "a.jpg", "--quality", "9x"}, TovoCommandLine::USAGE},
        {{"--export", "a.tovo", "a.jpg", "--format="}, TovoCommandLine::USAGE},
    };
    // The joined arguments are printed when a check fails, to show which row of the table it was.
    for (const ModeCase& test : cases) {
        std::string line;
        for (const std::string& argument : test.arguments)
            line += argument + " ";
        TovoCommandLine parsed = parse(test.arguments);
        EXPECT_EQ(parsed.mode, test.mode) << line << parsed.error;
        // Ties the two fields together: an error text is present exactly when the mode is USAGE.
        EXPECT_EQ(parsed.error.empty(), test.mode != TovoCommandLine::USAGE) << line;
    }
}

// Uses both spellings of a value, separate and after "=". The format is stored as given, and the
// output name keeps its .jpg extension beside "webp".
TEST(CommandLine, ExportTakesDocumentOutputFormatAndQuality)
{
    TovoCommandLine line =
        parse({"--export", "face.tovo", "face.jpg", "--format", "webp", "--quality=95"});
    ASSERT_EQ(line.mode, TovoCommandLine::EXPORT);
    EXPECT_EQ(line.document, "face.tovo");
    EXPECT_EQ(line.output, "face.jpg");
    EXPECT_EQ(line.format, "webp");
    EXPECT_EQ(line.quality, 95);

    // The second parse starts from defaults, so neither "webp" nor 95 carries over, and -1 marks a
    // quality that was not given.
    line = parse({"--export", "face.tovo", "face.png"});
    EXPECT_EQ(line.format, "");
    EXPECT_EQ(line.quality, -1);
}

// The option and its value sit between the pictures and must not count as operands. What remains
// is bulge.tovo, b.jpg, a.png and -c.png; the first becomes the document, and "--" lets the last
// one begin with a dash.
TEST(CommandLine, ApplyKeepsEveryInputInOrder)
{
    TovoCommandLine line =
        parse({"--apply", "bulge.tovo", "b.jpg", "-o", "out", "a.png", "--", "-c.png"});
    ASSERT_EQ(line.mode, TovoCommandLine::APPLY);
    EXPECT_EQ(line.document, "bulge.tovo");
    EXPECT_EQ(line.inputs, (std::vector<std::string>{"b.jpg", "a.png", "-c.png"}));
    EXPECT_EQ(line.outputDirectory, "out");
}

// Looks only for the telling part of each message, so the rest can be reworded.
TEST(CommandLine, ErrorsNameTheOption)
{
    EXPECT_NE(parse({"--frobnicate"}).error.find("--frobnicate"), std::string::npos);
    EXPECT_NE(parse({"--export", "a", "b", "--quality", "abc"}).error.find("abc"),
              std::string::npos);
    // Two operands satisfy the count check, so the parser gets as far as the one for the folder.
    EXPECT_NE(parse({"--apply", "a", "b"}).error.find("--output-dir"), std::string::npos);
}

TEST(CommandLine, VersionIsTheProjects)
{
    EXPECT_EQ(tovo_version_text(), std::string("tovo ") + TOVO_VERSION + "\n");
}

} // namespace

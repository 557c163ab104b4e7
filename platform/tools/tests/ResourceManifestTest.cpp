/*
 * Runs parse_resource_manifest() on manifest text against real files in a temporary folder. The
 * fixture writes the files into two folders, and Parse() hands both over in a fixed order, so a
 * relative source is looked up in the first before the second. One test checks the entries made
 * from the accepted line forms; the other feeds in bad manifests one by one and compares the start
 * of each error message.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <TemporaryFolder.h>

#include "ResourceManifest.h"

class ResourceManifestTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder must exist before the streams below open, because an ofstream creates no
        // folders and would fail without a word.
        std::filesystem::create_directories(m_second);
        std::ofstream(m_first + "/here.bin") << "here";
        std::ofstream(m_second + "/there.bin") << "there";
        std::ofstream(m_first + "/name with spaces") << "spaces";
    }

    bool Parse(const std::string& text, std::vector<manifest_entry>* entries, std::string* error)
    {
        return parse_resource_manifest(text, {m_first, m_second}, entries, error);
    }

    // Members are initialised in the order they are declared, and each path is built from the one
    // before, so these three must stay in this order.
    TemporaryFolder m_folder{"tovo-manifest"};
    const std::string m_first = m_folder.Path();
    const std::string m_second = m_first + "/second";
};

TEST_F(ResourceManifestTest, ReadsEveryFormOfALine)
{
    const std::string text = "# a comment\n"
                             "\n"
                             "   # an indented comment\n"
                             "'ICON' 101 \"functions\" \"here.bin\"\r\n"
                             "0x4d494d53 -1 \"BEOS:TYPE\" text \"a/b\"\n"
                             "1296649801\t7\t\"say \\\"hi\\\" \\\\ there\"\t\"there.bin\"\n"
                             "'RAWT' 2 \"\" \"name with spaces\"\n"
                             "'RAWT' 3 \"\" text \"\"";
    std::vector<manifest_entry> entries;
    std::string error;
    ASSERT_TRUE(Parse(text, &entries, &error)) << error;
    // Eight lines give five entries, as two comments and a blank line are skipped. The checks
    // below index the vector, so a wrong count has to stop the test here.
    ASSERT_EQ(entries.size(), 5u);

    EXPECT_EQ(entries[0].type, static_cast<type_code>('ICON'));
    EXPECT_EQ(entries[0].id, 101);
    EXPECT_EQ(entries[0].name, "functions");
    EXPECT_EQ(entries[0].file, m_first + "/here.bin");
    EXPECT_EQ(entries[0].line, 4);

    EXPECT_EQ(entries[1].type, static_cast<type_code>('MIMS'));
    EXPECT_EQ(entries[1].id, -1);
    EXPECT_EQ(entries[1].text, (std::vector<uint8>{'a', '/', 'b', 0}));
    EXPECT_TRUE(entries[1].file.empty());

    EXPECT_EQ(entries[2].type, 1296649801u);
    EXPECT_EQ(entries[2].name, "say \"hi\" \\ there");
    EXPECT_EQ(entries[2].file, m_second + "/there.bin") << "found in the second folder";

    EXPECT_EQ(entries[3].file, m_first + "/name with spaces");
    EXPECT_EQ(entries[4].text, std::vector<uint8>{0});
}

TEST_F(ResourceManifestTest, NamesTheWrongLine)
{
    struct Case
    {
        std::string text;
        std::string error;
    };
    const std::string absent = "'ICON' 1 \"a\" \"";
    // Numeric cases sit one past the limit: 2147483648 for a signed id, 0x100000000 for a type.
    // "second" exists but is a folder, so it must not count as a file. In the unclosed name, the
    // quote before x ends the name and leaves x where the source belongs. Duplicates are reported
    // on the later line.
    const Case cases[] = {
        {"'ICO' 1 \"a\" text \"x\"", "line 1: a type code has four characters"},
        {"ICON 1 \"a\" text \"x\"", "line 1: expected a type code"},
        {"0x100000000 1 \"a\" text \"x\"", "line 1: expected a type code"},
        {"'ICON' one \"a\" text \"x\"", "line 1: expected a 32-bit id"},
        {"'ICON' 2147483648 \"a\" text \"x\"", "line 1: expected a 32-bit id"},
        {"'ICON' 1 a text \"x\"", "line 1: expected \""},
        {"'ICON' 1 \"a text \"x\"", "line 1: expected a quoted file"},
        {"'ICON' 1 \"a\" \"missing.bin\"", "line 1: no file \"missing.bin\""},
        {"'ICON' 1 \"a\" \"second\"", "line 1: no file \"second\""},
        {"'ICON' 1 \"a\" text \"x\" extra", "line 1: unexpected text"},
        {"'ICON' 1 \"a\" text \"x", "line 1: missing closing \""},
        {"'ICON' 1 \"" + std::string(256, 'n') + "\" text \"x\"", "line 1: a name has fewer"},
        {"#\n'ICON' 1 \"a\" text \"x\"\n'ICON' 1 \"b\" text \"y\"",
         "line 3: type and id used twice"},
        {"'ICON' 1 \"a\" text \"x\"\n'ICON' 2 \"a\" text \"y\"",
         "line 2: type and name used twice"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        std::vector<manifest_entry> entries;
        std::string error;
        EXPECT_FALSE(Parse(test.text, &entries, &error));
        // rfind() with position 0 matches only at the start, so the message may go on after the
        // expected words.
        EXPECT_EQ(error.rfind(test.error, 0), 0u) << error;
    }

    // The same names under different types, and empty names, are fine.
    std::vector<manifest_entry> entries;
    std::string error;
    EXPECT_TRUE(Parse("'ICON' 1 \"a\" text \"x\"\n'MICN' 1 \"a\" text \"y\"\n"
                      "'RAWT' 1 \"\" text \"\"\n'RAWT' 2 \"\" text \"\"",
                      &entries, &error))
        << error;
}

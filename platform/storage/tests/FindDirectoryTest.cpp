/*
 * Checks which paths find_directory gives for the settings, home, temporary, cache, state and
 * pictures folders, and when it creates them. The tests point HOME, TMPDIR and the XDG variables
 * into the fixture's own folder, call find_directory and compare the result as text with a path
 * built from m_root. Variables are set before the call because the lookup depends on them, and a
 * null value stands for an unset one.
 */
#include <cstdio>
#include <sys/stat.h>

#include <FindDirectory.h>
#include <Path.h>
#include <ScopedVariable.h>

#include "FolderTest.h"

using FindDirectoryTest = FolderTest;

TEST_F(FindDirectoryTest, SettingsFolderFollowsXdgConfigHome)
{
    struct Case
    {
        // Tells an unset variable from one set to empty text, which config alone cannot; both must
        // lead to home/.config/tovo.
        bool set;
        std::string config;
        std::string expected;
    };
    // Only home itself is made, so the first case needs both .config and tovo to be created by the
    // call.
    MakeFolder("home");
    ScopedVariable home("HOME", At("home").c_str());
    const Case cases[] = {
        {false, "", At("home/.config/tovo")},
        {true, "", At("home/.config/tovo")},
        // Only an absolute path counts.
        {true, "relative/config", At("home/.config/tovo")},
        {true, At("config"), At("config/tovo")},
        {true, At("trailing/"), At("trailing/tovo")},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.set ? test.config : "(unset)");
        ScopedVariable config("XDG_CONFIG_HOME", test.set ? test.config.c_str() : nullptr);
        BPath path;
        ASSERT_EQ(find_directory(B_USER_SETTINGS_DIRECTORY, &path), B_OK);
        EXPECT_STREQ(path.Path(), test.expected.c_str());
        // No create flag was passed above, yet the folder must exist now. The cache and state
        // folders differ: they appear only when the flag is true.
        struct stat info;
        ASSERT_EQ(stat(test.expected.c_str(), &info), 0) << "created when missing";
        EXPECT_TRUE(S_ISDIR(info.st_mode));
    }
}

TEST_F(FindDirectoryTest, UserAndTemporaryFolders)
{
    ScopedVariable home("HOME", m_root.c_str());
    // The test never makes this folder; the lookup must still succeed and return the variable's
    // text.
    ScopedVariable temp("TMPDIR", At("temp").c_str());
    ScopedVariable cache("XDG_CACHE_HOME", nullptr);
    BPath path;
    ASSERT_EQ(find_directory(B_USER_DIRECTORY, &path), B_OK);
    EXPECT_STREQ(path.Path(), m_root.c_str());
    ASSERT_EQ(find_directory(B_SYSTEM_TEMP_DIRECTORY, &path), B_OK);
    EXPECT_STREQ(path.Path(), At("temp").c_str());
    ASSERT_EQ(find_directory(B_USER_CACHE_DIRECTORY, &path), B_OK);
    EXPECT_STREQ(path.Path(), At(".cache/tovo").c_str());
    // This has to come before the call with true, which makes .cache and the tovo folder in it.
    EXPECT_FALSE(Exists(".cache")) << "made only when asked";
    ASSERT_EQ(find_directory(B_USER_CACHE_DIRECTORY, &path, true), B_OK);
    EXPECT_TRUE(Exists(".cache/tovo"));
    // The state folder, where recovery files live.
    {
        ScopedVariable state("XDG_STATE_HOME", nullptr);
        ASSERT_EQ(find_directory(B_USER_STATE_DIRECTORY, &path), B_OK);
        EXPECT_STREQ(path.Path(), At(".local/state/tovo").c_str());
        EXPECT_FALSE(Exists(".local")) << "made only when asked";
    }
    {
        ScopedVariable state("XDG_STATE_HOME", At("state").c_str());
        ASSERT_EQ(find_directory(B_USER_STATE_DIRECTORY, &path, true), B_OK);
        EXPECT_STREQ(path.Path(), At("state/tovo").c_str());
        EXPECT_TRUE(Exists("state/tovo"));
    }

    char buffer[B_PATH_NAME_LENGTH];
    ASSERT_EQ(find_directory(B_USER_DIRECTORY, -1, false, buffer, sizeof(buffer)), B_OK);
    EXPECT_STREQ(buffer, m_root.c_str());
    // Four bytes hold three characters and the NUL, too few for the root's path, so the call must
    // report an error and not B_OK with a shortened path.
    EXPECT_EQ(find_directory(B_USER_DIRECTORY, -1, false, buffer, 4), B_NAME_TOO_LONG);
    EXPECT_EQ(find_directory(static_cast<directory_which>(1), &path), B_BAD_VALUE);
}

// The pictures folder comes from the xdg-user-dirs file, "$HOME/..." or an
// absolute path; a missing file, a missing folder or the home folder itself
// is no pictures folder.
TEST_F(FindDirectoryTest, PicturesFolderFromTheUserDirsFile)
{
    struct Case
    {
        // Null means that no user-dirs file is written at all. An empty expected text stands for
        // B_ENTRY_NOT_FOUND.
        const char* file;
        std::string expected;
    };
    MakeFolder("home/Bilder");
    MakeFolder("elsewhere");
    ScopedVariable home("HOME", At("home").c_str());
    ScopedVariable config("XDG_CONFIG_HOME", At("config").c_str());
    MakeFolder("config");
    // Kept in a named string because the case stores only its c_str() pointer, so the text has to
    // outlive the loop. The value ends in a slash, which the returned path must not have.
    const std::string absolute = "XDG_PICTURES_DIR=\"" + At("elsewhere") + "/\"\n";
    // The last text lacks its closing quote, so it must give nothing although home/Bilder exists;
    // "$HOME/Missing" is well formed but has no folder behind it.
    const Case cases[] = {
        {nullptr, ""},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         At("home/Bilder")},
        {absolute.c_str(), At("elsewhere")},
        {"XDG_PICTURES_DIR=\"$HOME/Missing\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
        {"XDG_PICTURES_DIR=\"relative\"\n", ""},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\n", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.file ? test.file : "(no file)");
        std::string file = At("config/user-dirs.dirs");
        // Clears the file of the case before, so that a null case really runs without one. The
        // result is ignored because there may be nothing to remove.
        std::remove(file.c_str());
        if (test.file != nullptr) {
            FILE* stream = fopen(file.c_str(), "w");
            ASSERT_NE(stream, nullptr);
            fputs(test.file, stream);
            fclose(stream);
        }
        BPath path;
        status_t status = find_directory(B_USER_PICTURES_DIRECTORY, &path);
        if (test.expected.empty()) {
            EXPECT_EQ(status, B_ENTRY_NOT_FOUND);
        } else {
            ASSERT_EQ(status, B_OK);
            EXPECT_STREQ(path.Path(), test.expected.c_str());
        }
    }
}

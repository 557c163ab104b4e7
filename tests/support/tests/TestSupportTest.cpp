// The shared test support: what every other test's clean-up relies on.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <ScopedVariable.h>
#include <TemporaryFolder.h>

namespace fs = std::filesystem;

namespace {

// Looks at the entry itself without following links, so a dangling link still exists. Errors other
// than "not found" also count as existing, which keeps an unreadable path from passing as removed.
bool exists(const std::string& path)
{
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

} // namespace

// Two folders with the same prefix are alive together, so differing paths must come from the
// generated suffix.
TEST(TemporaryFolder, IsFreshResolvedAndNamedAfterItsPrefix)
{
    TemporaryFolder first("tovo-support-test");
    TemporaryFolder second("tovo-support-test");
    EXPECT_NE(first.Path(), second.Path());
    EXPECT_TRUE(fs::is_directory(first.Path()));
    EXPECT_TRUE(fs::is_empty(first.Path()));
    // Canonical form equal to the path itself means that no link is left in it.
    EXPECT_EQ(fs::canonical(first.Path()).string(), first.Path());
    EXPECT_EQ(fs::path(first.Path()).filename().string().rfind("tovo-support-test-", 0), 0u);
    EXPECT_EQ(first.At("a/b"), first.Path() + "/a/b");
}

// Tests take rights away from their own folders to see failures; the folder
// still goes with all that is in it, and a link out of it leaves its target.
TEST(TemporaryFolder, RemovesEverythingEvenWhereRightsWereTakenAway)
{
    // Declared outside the inner block so that it outlives the folder whose link points into it.
    TemporaryFolder outside("tovo-support-test");
    std::ofstream(outside.At("kept")) << "kept";
    std::string path;
    {
        TemporaryFolder folder("tovo-support-test");
        // Copied because the folder object is gone when the path is checked.
        path = folder.Path();
        fs::create_directories(folder.At("locked/deeper"));
        std::ofstream(folder.At("locked/deeper/file")) << "x";
        std::ofstream(folder.At("locked/file")) << "x";
        fs::create_symlink(outside.At("kept"), folder.At("link"));
        // The inner folder goes first: once "locked" has lost its rights, a path through it can no
        // longer be reached by an ordinary user.
        ASSERT_EQ(chmod(folder.At("locked/deeper").c_str(), 0), 0);
        ASSERT_EQ(chmod(folder.At("locked").c_str(), 0), 0);
    }
    EXPECT_FALSE(exists(path));
    EXPECT_TRUE(exists(outside.At("kept")));
}

TEST(ScopedVariable, PutsBackTheValueOrTheAbsence)
{
    const char* kName = "TOVO_SUPPORT_TEST_VARIABLE";
    struct Case
    {
        const char* before; // null: unset
        const char* during; // null: unset
    };
    // The pairs cover set and unset on both sides, including a variable that is absent before and
    // during.
    const Case cases[] = {
        {"old", "new"}, {"old", nullptr}, {nullptr, "new"}, {nullptr, nullptr}, {"", "new"},
    };
    for (const Case& test : cases) {
        // The trace names the failing pair, for example "old -> (unset)".
        SCOPED_TRACE(std::string(test.before ? test.before : "(unset)") + " -> " +
                     (test.during ? test.during : "(unset)"));
        if (test.before)
            setenv(kName, test.before, 1);
        else
            unsetenv(kName);
        {
            // The block ends the object's life before the value is read again below.
            ScopedVariable variable(kName, test.during);
            const char* now = getenv(kName);
            // Compares presence first and stops the test on a mismatch, so the string comparison
            // gets no null.
            ASSERT_EQ(now != nullptr, test.during != nullptr);
            if (now) {
                EXPECT_STREQ(now, test.during);
            }
        }
        const char* after = getenv(kName);
        ASSERT_EQ(after != nullptr, test.before != nullptr);
        if (after) {
            EXPECT_STREQ(after, test.before);
        }
    }
    // The last case may leave the variable set, and later tests share this environment.
    unsetenv(kName);
}

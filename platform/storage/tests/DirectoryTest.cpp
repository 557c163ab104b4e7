/*
 * Opens the fixture's folder as a BDirectory and checks walking, counting, lookup, containment and
 * creation against a known set of entries. Walk drives GetNextEntry to its end, and the tests
 * compare the names it collects. The walk position lives in the BDirectory object, so a test that
 * wants a second pass must call Rewind first. Names are compared without regard to order, because
 * a folder is listed in no fixed order.
 */
#include <set>

#include <Directory.h>
#include <Entry.h>
#include <File.h>
#include <Path.h>

#include "FolderTest.h"

// The top level holds five entries: "a", "b", "sub", "link" and "ab". The counts of 5 below depend
// on this, and "ab/inside" is not among them because it lies one level down.
class DirectoryTest : public FolderTest
{
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        WriteText("a", "a");
        WriteText("b", "b");
        MakeFolder("sub");
        MakeLink("link", "a");
        MakeFolder("ab");
        WriteText("ab/inside", "x");
    }

    // Every name the walk gives until it ends.
    std::multiset<std::string> Walk(BDirectory& directory, bool traverse = false)
    {
        // A multiset, because a walk that follows links can give the same name twice; a set would
        // hide that.
        std::multiset<std::string> names;
        BEntry entry;
        status_t status;
        while ((status = directory.GetNextEntry(&entry, traverse)) == B_OK)
            names.insert(entry.Name());
        // The loop stops on any error, so this makes sure it was the normal end of the folder. The
        // entry must then be unset and not still hold the last one found.
        EXPECT_EQ(status, B_ENTRY_NOT_FOUND);
        EXPECT_EQ(entry.InitCheck(), B_NO_INIT);
        return names;
    }
};

TEST_F(DirectoryTest, WalksEveryEntryOnceAndRewinds)
{
    BDirectory directory(m_root.c_str());
    ASSERT_EQ(directory.InitCheck(), B_OK);
    const std::multiset<std::string> expected{"a", "ab", "b", "link", "sub"};
    EXPECT_EQ(Walk(directory), expected);
    EXPECT_EQ(Walk(directory), std::multiset<std::string>()) << "the walk stays at its end";
    ASSERT_EQ(directory.Rewind(), B_OK);
    EXPECT_EQ(Walk(directory), expected);
}

TEST_F(DirectoryTest, CountingLeavesTheWalkWhereItWas)
{
    BDirectory directory(m_root.c_str());
    BEntry first;
    // Which entry comes first is not known, so the checks below use its name: one taken here plus
    // four left make the five that were counted.
    ASSERT_EQ(directory.GetNextEntry(&first), B_OK);
    EXPECT_EQ(directory.CountEntries(), 5);
    std::multiset<std::string> rest = Walk(directory);
    EXPECT_EQ(rest.size(), 4u);
    EXPECT_EQ(rest.count(first.Name()), 0u);

    // A copy walks on its own.
    directory.Rewind();
    BDirectory copy(directory);
    // Had the two objects shared one position, this walk would use it up and the next one would
    // find nothing.
    EXPECT_EQ(Walk(copy).size(), 5u);
    EXPECT_EQ(Walk(directory).size(), 5u);
}

TEST_F(DirectoryTest, WalkFollowsLinksWhenAsked)
{
    BDirectory directory(m_root.c_str());
    std::multiset<std::string> names = Walk(directory, true);
    // Once for the file itself and once for "link", which is given under its target's name.
    EXPECT_EQ(names.count("a"), 2u);
    EXPECT_EQ(names.count("link"), 0u);

    entry_ref ref;
    // Walk has left the position at the end, and GetNextRef would return nothing without this.
    directory.Rewind();
    int32 count = 0;
    while (directory.GetNextRef(&ref) == B_OK) {
        EXPECT_STREQ(ref.directory_path, m_root.c_str());
        count++;
    }
    EXPECT_EQ(count, 5);
}

TEST_F(DirectoryTest, FindEntryAndContains)
{
    BDirectory directory(m_root.c_str());
    BEntry entry;
    ASSERT_EQ(directory.FindEntry("ab/inside", &entry), B_OK);
    EXPECT_TRUE(entry.IsFile());
    EXPECT_EQ(directory.FindEntry("missing", &entry), B_ENTRY_NOT_FOUND);
    // The entry held "ab/inside" from the successful lookup; a failed one must clear it, not leave
    // the old result.
    EXPECT_EQ(entry.InitCheck(), B_NO_INIT);
    ASSERT_EQ(directory.FindEntry("link", &entry, true), B_OK);
    EXPECT_STREQ(entry.Name(), "a");

    struct Case
    {
        const char* path;
        int32 flags;
        bool contained;
    };
    // The flags are matched against the entry itself: "link" counts as a symbolic link and not as
    // a file, although it points to one.
    const Case cases[] = {
        {"a", B_ANY_NODE, true},          {"a", B_FILE_NODE, true},
        {"a", B_DIRECTORY_NODE, false},   {"sub", B_DIRECTORY_NODE, true},
        {"link", B_SYMLINK_NODE, true},   {"link", B_FILE_NODE, false},
        {"ab/inside", B_FILE_NODE, true}, {"missing", B_ANY_NODE, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        EXPECT_EQ(directory.Contains(test.path, test.flags), test.contained);
    }

    // Entries below the folder, at any depth; a sibling whose name starts
    // with the folder's name is not below it.
    BEntry nested(At("ab/inside").c_str());
    EXPECT_TRUE(directory.Contains(&nested));
    EXPECT_TRUE(directory.Contains(At("ab/inside").c_str()));
    MakeFolder("sub2");
    WriteText("sub2/file", "x");
    BDirectory sub(At("sub").c_str());
    BEntry lookalike(At("sub2/file").c_str());
    // The path of "sub2/file" begins with the text of the path of "sub", so a bare prefix
    // comparison would wrongly say yes; the match has to end at a slash.
    EXPECT_FALSE(sub.Contains(&lookalike));
    EXPECT_FALSE(sub.Contains(At("sub2/file").c_str()));
    BEntry itself(At("sub").c_str());
    // A folder is not below itself, even though the two paths are equal.
    EXPECT_FALSE(sub.Contains(&itself));
    // The entry is inside the folder but is a file, so the flags alone turn the answer to false.
    EXPECT_FALSE(directory.Contains(&nested, B_DIRECTORY_NODE));
}

TEST_F(DirectoryTest, CreatesFilesAndFolders)
{
    BDirectory directory(m_root.c_str());
    BFile file;
    ASSERT_EQ(directory.CreateFile("new", &file), B_OK);
    EXPECT_EQ(file.Write("hello", 5), 5);
    EXPECT_EQ(ReadText("new"), "hello");

    // The file argument may be null when the caller does not need it open. The third argument asks
    // for failure when the name is taken.
    EXPECT_EQ(directory.CreateFile("new", nullptr, true), B_FILE_EXISTS);
    EXPECT_EQ(ReadText("new"), "hello") << "a refused creation leaves the file";
    ASSERT_EQ(directory.CreateFile("new", nullptr), B_OK);
    EXPECT_EQ(ReadText("new"), "") << "creating over a file empties it";

    BDirectory made;
    ASSERT_EQ(directory.CreateDirectory("made", &made), B_OK);
    EXPECT_EQ(made.CountEntries(), 0);
    // CreateDirectory has set "made" to the new folder, so this name is relative to that folder
    // and not to the test folder.
    ASSERT_EQ(made.CreateFile("deep", nullptr), B_OK);
    EXPECT_TRUE(Exists("made/deep"));
    EXPECT_EQ(directory.CreateDirectory("made", nullptr), B_FILE_EXISTS);
    // The parent "missing" is not created on the way; just the last component is.
    EXPECT_EQ(directory.CreateDirectory("missing/made", nullptr), B_ENTRY_NOT_FOUND);
}

TEST_F(DirectoryTest, OpensOnlyFolders)
{
    BDirectory directory;
    EXPECT_EQ(directory.SetTo(At("a").c_str()), B_NOT_A_DIRECTORY);
    EXPECT_EQ(directory.SetTo(At("missing").c_str()), B_ENTRY_NOT_FOUND);
    MakeLink("sub-link", "sub");
    // The same object is set again after two failures, which must not keep it from opening a real
    // folder.
    ASSERT_EQ(directory.SetTo(At("sub-link").c_str()), B_OK);
    BEntry entry;
    ASSERT_EQ(directory.GetEntry(&entry), B_OK);
    BPath path(&entry);
    // The folder was opened through "sub-link", yet its entry gives the path of the folder the
    // link leads to.
    EXPECT_STREQ(path.Path(), At("sub").c_str());
    BDirectory root("/");
    EXPECT_TRUE(root.IsRootDirectory());
    EXPECT_FALSE(directory.IsRootDirectory());
}

/*
 * Checks how a BEntry turns a path into a folder and a leaf, and what can then be done with it.
 * The folder part is resolved and must exist, while the leaf may be missing and is followed as a
 * link just when asked. The fixture lays out links of several kinds for this, and PathOf gives the
 * path an entry ended up with. Later tests rename, move and remove entries, and check both the
 * disk and the path the object holds afterwards.
 */
#include <Directory.h>
#include <Entry.h>
#include <Path.h>

#include "FolderTest.h"

class EntryTest : public FolderTest
{
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        MakeFolder("folder/sub");
        WriteText("folder/target", "target");
        // A link's text is relative to the folder holding the link, so this means "folder/target",
        // not a "target" at the top level.
        MakeLink("folder/link", "target");
        // Two links deep: "chain" leads to "folder/link", and that leads to "folder/target".
        MakeLink("chain", "folder/link");
        MakeLink("relative", "folder/sub/../target");
        MakeLink("dangling", "folder/missing");
        // These two point at each other, so following either has no end and must stop with
        // B_LINK_LIMIT.
        MakeLink("loop-a", "loop-b");
        MakeLink("loop-b", "loop-a");
        MakeLink("folder-link", "folder");
    }

    std::string PathOf(const BEntry& entry)
    {
        BPath path;
        // Returns a text no real path equals, so a failure shows as a mismatch instead of building
        // a string from a null pointer.
        if (entry.GetPath(&path) != B_OK)
            return "(none)";
        return path.Path();
    }
};

TEST_F(EntryTest, FollowsLinksOnlyWhenAsked)
{
    struct Case
    {
        const char* path;
        bool traverse;
        status_t status;
        // Relative to the test folder; null where the entry is not initialised and has no path to
        // compare.
        const char* expected;
        bool exists;
    };
    // Opening and existing are separate: "new-file" and the followed "dangling" open with B_OK
    // although nothing is there, because their folder exists. "missing-folder/file" fails, as its
    // folder does not.
    const Case cases[] = {
        {"folder/target", false, B_OK, "folder/target", true},
        {"folder/link", false, B_OK, "folder/link", true},
        {"folder/link", true, B_OK, "folder/target", true},
        {"chain", false, B_OK, "chain", true},
        {"chain", true, B_OK, "folder/target", true},
        {"relative", true, B_OK, "folder/target", true},
        // A dangling link leads to an abstract entry in an existing folder.
        {"dangling", true, B_OK, "folder/missing", false},
        {"dangling", false, B_OK, "dangling", true},
        {"loop-a", true, B_LINK_LIMIT, nullptr, false},
        {"loop-a", false, B_OK, "loop-a", true},
        // The folder part is always resolved.
        {"folder-link/target", false, B_OK, "folder/target", true},
        {"new-file", false, B_OK, "new-file", false},
        {"missing-folder/file", false, B_ENTRY_NOT_FOUND, nullptr, false},
        {"folder/target/inside", false, B_NOT_A_DIRECTORY, nullptr, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.path) + (test.traverse ? " (traverse)" : ""));
        BEntry entry(At(test.path).c_str(), test.traverse);
        ASSERT_EQ(entry.InitCheck(), test.status);
        // Also asked of entries that failed to initialise, which must answer false.
        EXPECT_EQ(entry.Exists(), test.exists);
        if (test.expected) {
            EXPECT_EQ(PathOf(entry), At(test.expected));
        }
    }
}

TEST_F(EntryTest, KindsOfTheEntryItself)
{
    BEntry link(At("folder/link").c_str());
    EXPECT_TRUE(link.IsSymLink());
    EXPECT_FALSE(link.IsFile());
    // The same path as above, now followed, so it describes the target and not the link.
    BEntry file(At("folder/link").c_str(), true);
    EXPECT_TRUE(file.IsFile());
    BEntry folder(At("folder").c_str());
    EXPECT_TRUE(folder.IsDirectory());
    off_t size = 0;
    ASSERT_EQ(file.GetSize(&size), B_OK);
    // The six bytes of "target", written by SetUp.
    EXPECT_EQ(size, 6);
    // The entry is valid because its folder exists, but there is no file to take a stat record
    // from.
    BEntry abstract(At("new-file").c_str());
    struct stat info;
    EXPECT_EQ(abstract.GetStat(&info), B_ENTRY_NOT_FOUND);
}

TEST_F(EntryTest, NameAndParent)
{
    BEntry entry(At("folder/sub").c_str());
    char name[B_FILE_NAME_LENGTH];
    ASSERT_EQ(entry.GetName(name), B_OK);
    EXPECT_STREQ(name, "sub");

    BEntry parent;
    ASSERT_EQ(entry.GetParent(&parent), B_OK);
    EXPECT_EQ(PathOf(parent), At("folder"));
    BDirectory folder;
    // This overload opens the parent as a folder, which Contains then proves by finding the child
    // in it.
    ASSERT_EQ(entry.GetParent(&folder), B_OK);
    EXPECT_TRUE(folder.Contains("sub"));

    BEntry root("/");
    ASSERT_EQ(root.InitCheck(), B_OK);
    EXPECT_EQ(PathOf(root), "/");
    EXPECT_STREQ(root.Name(), "/");
    // Nothing lies above the root, so this is an error and not the root again.
    EXPECT_EQ(root.GetParent(&parent), B_ENTRY_NOT_FOUND);
    BEntry top("/etc");
    ASSERT_EQ(top.GetParent(&parent), B_OK);
    // Cutting "/etc" at its last slash leaves an empty text; the parent must still come out as
    // "/".
    EXPECT_EQ(PathOf(parent), "/");
}

TEST_F(EntryTest, ReferencesLeadBackToTheEntry)
{
    BEntry entry(At("folder/target").c_str());
    entry_ref ref;
    ASSERT_EQ(entry.GetRef(&ref), B_OK);
    EXPECT_STREQ(ref.name, "target");
    // The reference keeps the folder's path apart from the leaf's name.
    EXPECT_STREQ(ref.directory_path, At("folder").c_str());

    BEntry again(&ref);
    ASSERT_EQ(again.InitCheck(), B_OK);
    EXPECT_TRUE(again == entry);

    // Reached through a link to the folder, the reference is the same.
    entry_ref viaLink;
    ASSERT_EQ(get_ref_for_path(At("folder-link/target").c_str(), &viaLink), B_OK);
    // "folder-link" is resolved to "folder" before the reference is made, so two ways to the same
    // file compare equal.
    EXPECT_TRUE(viaLink == ref);

    // get_ref_for_path does not follow the leaf.
    entry_ref link;
    ASSERT_EQ(get_ref_for_path(At("chain").c_str(), &link), B_OK);
    EXPECT_STREQ(link.name, "chain");

    // A reference whose folder was replaced by another one no longer leads
    // anywhere, rather than to a stranger's file.
    std::filesystem::rename(At("folder"), At("moved"));
    // The old folder was moved and not deleted, so it keeps its node number and the new folder
    // must get a different one. Path and name both match the reference again; the folder's
    // identity alone tells them apart.
    MakeFolder("folder");
    WriteText("folder/target", "stranger");
    BEntry stale(&ref);
    EXPECT_EQ(stale.InitCheck(), B_ENTRY_NOT_FOUND);
}

TEST_F(EntryTest, RenameRefusesToReplaceUnlessAsked)
{
    WriteText("one", "one");
    WriteText("two", "two");
    BEntry entry(At("one").c_str());
    EXPECT_EQ(entry.Rename("two"), B_FILE_EXISTS);
    EXPECT_EQ(ReadText("two"), "two");
    // A refused rename must leave the object on its old name as well as both files untouched.
    EXPECT_EQ(PathOf(entry), At("one"));

    ASSERT_EQ(entry.Rename("three"), B_OK);
    EXPECT_EQ(PathOf(entry), At("three"));
    EXPECT_FALSE(Exists("one"));

    // The object followed the first rename, so it is "three" that now replaces "two", bringing the
    // content "one" with it.
    ASSERT_EQ(entry.Rename("two", true), B_OK);
    EXPECT_EQ(ReadText("two"), "one");
    EXPECT_EQ(Names(), (std::vector<std::string>{"chain", "dangling", "folder", "folder-link",
                                                 "loop-a", "loop-b", "relative", "two"}));

    BEntry missing(At("never").c_str());
    EXPECT_EQ(missing.Rename("other"), B_ENTRY_NOT_FOUND);
}

TEST_F(EntryTest, MoveToAndRemove)
{
    WriteText("file", "data");
    BEntry entry(At("file").c_str());
    BDirectory sub(At("folder/sub").c_str());
    // Without a new name the leaf is kept; the next call names the same folder and a new leaf,
    // which amounts to a rename.
    ASSERT_EQ(entry.MoveTo(&sub), B_OK);
    EXPECT_EQ(PathOf(entry), At("folder/sub/file"));
    ASSERT_EQ(entry.MoveTo(&sub, "renamed"), B_OK);
    EXPECT_EQ(ReadText("folder/sub/renamed"), "data");

    ASSERT_EQ(entry.Remove(), B_OK);
    // Removing the file does not unset the object: it still names the place, where nothing exists
    // any more, so a second Remove finds no entry.
    EXPECT_EQ(entry.InitCheck(), B_OK);
    EXPECT_FALSE(entry.Exists());
    EXPECT_EQ(entry.Remove(), B_ENTRY_NOT_FOUND);

    BEntry folder(At("folder/sub").c_str());
    ASSERT_EQ(folder.Remove(), B_OK);
    EXPECT_FALSE(Exists("folder/sub"));
    BEntry full(At("folder").c_str());
    // "folder" still holds "target" and "link"; removal does not go into a folder to empty it.
    EXPECT_EQ(full.Remove(), B_DIRECTORY_NOT_EMPTY);

    // Removing a link removes the link, not its target.
    BEntry link(At("folder/link").c_str());
    ASSERT_EQ(link.Remove(), B_OK);
    EXPECT_EQ(ReadText("folder/target"), "target");
}

TEST_F(EntryTest, RelativeToADirectory)
{
    BDirectory folder(At("folder").c_str());
    // The ".." sits in the folder part, which is resolved through "sub" and back to "folder"
    // before the leaf is added.
    BEntry entry(&folder, "sub/../target");
    ASSERT_EQ(entry.InitCheck(), B_OK);
    EXPECT_EQ(PathOf(entry), At("folder/target"));
    // An absolute path overrides the directory it is given with.
    BEntry absolute(&folder, "/etc");
    EXPECT_EQ(PathOf(absolute), "/etc");
    BDirectory unset;
    BEntry bad(&unset, "x");
    EXPECT_EQ(bad.InitCheck(), B_BAD_VALUE);
}

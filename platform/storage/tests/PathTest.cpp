/*
 * Checks how BPath turns its input into absolute text, splits and extends it, and compares it.
 * Clean absolute text is taken without a look at the disk; text with dots or extra slashes, or a
 * request to normalise, needs the folder part to exist. The fixture provides x/y and a link to x,
 * so both links and ".." can be resolved for real.
 */
#include <Path.h>

#include <unistd.h>

#include "FolderTest.h"

class PathTest : public FolderTest
{
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        MakeFolder("x/y");
        MakeLink("link", "x");
    }
};

TEST_F(PathTest, SetToNormalisesOnlyWhatNeedsIt)
{
    struct Case
    {
        std::string path;
        // Null means no leaf, a separate case from a leaf that is an absolute path, which is
        // refused.
        const char* leaf;
        bool normalize;
        status_t status;
        std::string expected;
    };
    const std::string root = m_root;
    // In "/x/../new" the folder part resolves to the root and "new" is added as text, so it need
    // not exist. "/no/such/place" passes untouched, while "/no/such/./place" must be resolved and
    // fails for want of its folder. With normalisation, "/link/file" becomes "/x/file", but
    // "/link" stays, since there the link is the leaf.
    const Case cases[] = {
        // Clean absolute text is kept as it stands, even when nothing is there.
        {"/no/such/place", nullptr, false, B_OK, "/no/such/place"},
        {"/", nullptr, false, B_OK, "/"},
        {"/", "etc", false, B_OK, "/etc"},
        {root + "/x", "y", false, B_OK, root + "/x/y"},
        {root + "/x/", "y", false, B_OK, root + "/x/y"},
        // Dots, doubled and trailing slashes are resolved.
        {root + "/x/./y", nullptr, false, B_OK, root + "/x/y"},
        {root + "/x/y/..", nullptr, false, B_OK, root + "/x"},
        {root + "/x/../new", nullptr, false, B_OK, root + "/new"},
        {root + "//x///y/", nullptr, false, B_OK, root + "/x/y"},
        {root + "/x/..", "y", false, B_OK, root + "/y"},
        {"/..", nullptr, false, B_OK, "/"},
        // Asked for, normalisation resolves links in the folder part only.
        {root + "/link/file", nullptr, true, B_OK, root + "/x/file"},
        {root + "/link", nullptr, true, B_OK, root + "/link"},
        {root + "/link/file", nullptr, false, B_OK, root + "/link/file"},
        // Resolving needs the folder.
        {"/no/such/./place", nullptr, false, B_ENTRY_NOT_FOUND, ""},
        {root + "/missing/../x", nullptr, false, B_ENTRY_NOT_FOUND, ""},
        {root + "/missing/file", nullptr, true, B_ENTRY_NOT_FOUND, ""},
        // Bad arguments.
        {"", nullptr, false, B_BAD_VALUE, ""},
        {root, "/absolute", false, B_BAD_VALUE, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path + " + " + (test.leaf ? test.leaf : "(none)"));
        BPath path;
        EXPECT_EQ(path.SetTo(test.path.c_str(), test.leaf, test.normalize), test.status);
        // A failed SetTo leaves its status behind and no path, so a caller may check either one
        // later.
        EXPECT_EQ(path.InitCheck(), test.status);
        if (test.status == B_OK) {
            EXPECT_STREQ(path.Path(), test.expected.c_str());
        } else {
            EXPECT_EQ(path.Path(), nullptr);
        }
    }
}

TEST_F(PathTest, RelativePathsStartAtTheCurrentFolder)
{
    // With a null buffer getcwd allocates the result, hence the free below.
    char* previous = getcwd(nullptr, 0);
    ASSERT_EQ(chdir(At("x").c_str()), 0);
    // Both objects must take in the current folder while being built, because their text is read
    // only after the change back. The second name is clean and still has to become absolute.
    BPath path("y/../z");
    BPath plain("y");
    // The current folder belongs to the whole process, so it is restored before the checks and a
    // failing one cannot leave it changed.
    ASSERT_EQ(chdir(previous), 0);
    free(previous);
    EXPECT_STREQ(path.Path(), At("x/z").c_str());
    EXPECT_STREQ(plain.Path(), At("x/y").c_str());
}

TEST_F(PathTest, LeafAndParent)
{
    struct Case
    {
        const char* path;
        const char* leaf;
        status_t parentStatus;
        // Null where no parent is expected; the text is then not compared.
        const char* parent;
    };
    // None of these paths needs to exist, as splitting works on text alone. The root has an empty
    // leaf and no parent.
    const Case cases[] = {
        {"/a/b/c", "c", B_OK, "/a/b"},
        {"/a", "a", B_OK, "/"},
        {"/", "", B_ENTRY_NOT_FOUND, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        BPath path(test.path);
        EXPECT_STREQ(path.Leaf(), test.leaf);
        BPath parent;
        EXPECT_EQ(path.GetParent(&parent), test.parentStatus);
        if (test.parent) {
            EXPECT_STREQ(parent.Path(), test.parent);
        }
    }
    BPath unset;
    // An unset path gives null, unlike the root, whose leaf is empty text.
    EXPECT_EQ(unset.Leaf(), nullptr);
    BPath parent;
    EXPECT_EQ(unset.GetParent(&parent), B_NO_INIT);
}

TEST_F(PathTest, AppendTakesRelativePathsOnly)
{
    BPath path(m_root.c_str());
    ASSERT_EQ(path.Append("x/y"), B_OK);
    EXPECT_STREQ(path.Path(), At("x/y").c_str());
    // "x/y" with "../other" comes to "x/other". The result is resolved again, and only its folder
    // has to exist.
    ASSERT_EQ(path.Append("../other"), B_OK);
    EXPECT_STREQ(path.Path(), At("x/other").c_str());

    EXPECT_EQ(path.Append("/etc"), B_BAD_VALUE);
    EXPECT_STREQ(path.Path(), At("x/other").c_str()) << "a refused append changes nothing";
    // "missing" cannot be resolved, so the ".." after it cannot be either; the path must keep its
    // former value here too.
    EXPECT_EQ(path.Append("missing/../z"), B_ENTRY_NOT_FOUND);
    EXPECT_STREQ(path.Path(), At("x/other").c_str());

    BPath unset;
    EXPECT_EQ(unset.Append("x"), B_BAD_VALUE);
}

TEST_F(PathTest, ComparesByText)
{
    BPath a(At("x/y").c_str());
    // The dot is resolved when the path is built, so both hold the same text by the time they are
    // compared.
    BPath b(At("x/./y").c_str());
    BPath c(At("x").c_str());
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a != c);
    EXPECT_TRUE(a == At("x/y").c_str());
    // Two unset paths are equal, and an unset one differs from any that is set.
    EXPECT_TRUE(BPath() == BPath());
    EXPECT_FALSE(a == BPath());
    BPath copy;
    copy = a;
    EXPECT_TRUE(copy == a);
}

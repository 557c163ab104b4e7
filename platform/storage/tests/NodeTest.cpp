/*
 * Checks BNode's attribute calls against the extended attributes beneath them, and how a node
 * opens through a link. The fixture writes one file and tries an attribute on it, skipping the
 * test where the file system keeps none. The tests then write through BNode and read back both
 * through BNode and with plain getxattr, so the stored form is checked as well as the round trip.
 */
#include <cstring>
#include <set>
#include <sys/xattr.h>

#include <File.h>
#include <Node.h>
#include <StoragePrivate.h>
#include <TypeConstants.h>

#include "FolderTest.h"

class NodeTest : public FolderTest
{
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        WriteText("file", "content");
        BNode probe(At("file").c_str());
        // Only B_UNSUPPORTED skips. Any other error lets the test run and fail, so a real fault is
        // not hidden. A skip raised in SetUp keeps the test body from running.
        if (probe.WriteAttr("probe", B_RAW_TYPE, 0, "x", 1) == B_UNSUPPORTED)
            GTEST_SKIP() << "the test folder's file system keeps no extended attributes";
        // Without this, the listing test would find "probe" among the names it expects.
        probe.RemoveAttr("probe");
    }

    void TearDown() override
    {
        // Undoes the switch set by the last attribute test, which would otherwise reach every
        // later test in the process.
        BPrivate::set_attributes_unsupported(false);
        FolderTest::TearDown();
    }
};

TEST_F(NodeTest, AttributesRoundTrip)
{
    BNode node(At("file").c_str());
    ASSERT_EQ(node.InitCheck(), B_OK);
    char buffer[32] = {};
    EXPECT_EQ(node.ReadAttr("colour", B_STRING_TYPE, 0, buffer, sizeof(buffer)), B_ENTRY_NOT_FOUND);

    // Five bytes are the four letters and the NUL, so the text read back ends by itself. Reading
    // two bytes from offset 2 of "blue" then gives "ue", with no NUL.
    EXPECT_EQ(node.WriteAttr("colour", B_STRING_TYPE, 0, "blue", 5), 5);
    EXPECT_EQ(node.ReadAttr("colour", B_STRING_TYPE, 0, buffer, sizeof(buffer)), 5);
    EXPECT_STREQ(buffer, "blue");
    EXPECT_EQ(node.ReadAttr("colour", B_STRING_TYPE, 2, buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "ue");

    // Offset 0 replaces the whole value; a later offset writes into it.
    EXPECT_EQ(node.WriteAttr("colour", B_STRING_TYPE, 0, "red", 4), 4);
    attr_info info;
    ASSERT_EQ(node.GetAttrInfo("colour", &info), B_OK);
    EXPECT_EQ(info.size, 4);
    // The value is "red" and a NUL, 4 bytes long. Writing one byte at offset 6 makes it 7 long,
    // and bytes 4 and 5, which nobody wrote, must read as zero.
    EXPECT_EQ(node.WriteAttr("colour", B_RAW_TYPE, 6, "!", 1), 1);
    // Filled with 'z' so that the zeros in the gap can only come from ReadAttr and not from an
    // earlier state of the buffer.
    memset(buffer, 'z', sizeof(buffer));
    EXPECT_EQ(node.ReadAttr("colour", B_RAW_TYPE, 0, buffer, sizeof(buffer)), 7);
    EXPECT_EQ(std::string(buffer, 7), std::string("red\0\0\0!", 7));

    // The attribute is a "user." extended attribute, seen by other programs.
    char raw[32];
    EXPECT_EQ(getxattr(At("file").c_str(), "user.colour", raw, sizeof(raw)), 7);

    ASSERT_EQ(node.RemoveAttr("colour"), B_OK);
    EXPECT_EQ(node.RemoveAttr("colour"), B_ENTRY_NOT_FOUND);
    EXPECT_EQ(node.GetAttrInfo("colour", &info), B_ENTRY_NOT_FOUND);
}

TEST_F(NodeTest, TypeAttributeIsTheFreedesktopOne)
{
    BNode node(At("file").c_str());
    const char type[] = "image/png";
    // All 10 bytes count as written, NUL included, although only 9 are stored; the caller must not
    // see a short write.
    EXPECT_EQ(node.WriteAttr("BEOS:TYPE", B_MIME_STRING_TYPE, 0, type, sizeof(type)),
              static_cast<ssize_t>(sizeof(type)));
    char raw[32] = {};
    ASSERT_EQ(getxattr(At("file").c_str(), "user.mime_type", raw, sizeof(raw)), 9)
        << "stored without the NUL";
    EXPECT_STREQ(raw, "image/png");

    char buffer[32];
    // The NUL left out of storage is put back: 9 stored bytes are read as 10, and GetAttrInfo
    // gives the same size.
    EXPECT_EQ(node.ReadAttr("BEOS:TYPE", B_MIME_STRING_TYPE, 0, buffer, sizeof(buffer)), 10);
    EXPECT_STREQ(buffer, "image/png");
    attr_info info;
    ASSERT_EQ(node.GetAttrInfo("BEOS:TYPE", &info), B_OK);
    EXPECT_EQ(info.type, B_MIME_STRING_TYPE);
    EXPECT_EQ(info.size, 10);
}

TEST_F(NodeTest, ListsItsOwnAttributes)
{
    BNode node(At("file").c_str());
    node.WriteAttr("one", B_RAW_TYPE, 0, "1", 1);
    node.WriteAttr("two", B_RAW_TYPE, 0, "2", 1);
    // Stored as "user.mime_type", yet it must be listed under the name it was written with.
    node.WriteAttr("BEOS:TYPE", B_MIME_STRING_TYPE, 0, "text/plain", 11);
    std::set<std::string> names;
    char name[B_ATTR_NAME_LENGTH];
    while (node.GetNextAttrName(name) == B_OK)
        names.insert(name);
    // Held in a set because the order in which names are listed is not part of the check.
    EXPECT_EQ(names, (std::set<std::string>{"BEOS:TYPE", "one", "two"}));
    EXPECT_EQ(node.GetNextAttrName(name), B_ENTRY_NOT_FOUND);
    // Once the end is reached the node keeps answering B_ENTRY_NOT_FOUND; listing starts over only
    // after a rewind.
    ASSERT_EQ(node.RewindAttrs(), B_OK);
    EXPECT_EQ(node.GetNextAttrName(name), B_OK);
}

TEST_F(NodeTest, WithoutExtendedAttributesEveryCallSaysSo)
{
    BNode node(At("file").c_str());
    BPrivate::set_attributes_unsupported(true);
    char buffer[8];
    attr_info info;
    EXPECT_EQ(node.WriteAttr("a", B_RAW_TYPE, 0, "x", 1), B_UNSUPPORTED);
    EXPECT_EQ(node.ReadAttr("a", B_RAW_TYPE, 0, buffer, 1), B_UNSUPPORTED);
    EXPECT_EQ(node.RemoveAttr("a"), B_UNSUPPORTED);
    EXPECT_EQ(node.GetAttrInfo("a", &info), B_UNSUPPORTED);
    EXPECT_EQ(node.GetNextAttrName(buffer), B_UNSUPPORTED);
}

TEST_F(NodeTest, NodesFollowLinks)
{
    // The target is relative and so is resolved from the link's own folder, where "file" lies.
    MakeLink("link", "file");
    BNode link(At("link").c_str());
    ASSERT_EQ(link.InitCheck(), B_OK);
    EXPECT_TRUE(link.IsFile());
    EXPECT_FALSE(link.IsSymLink());
    // Two nodes opened by different paths must be equal when they lead to the same file.
    EXPECT_TRUE(link == BNode(At("file").c_str()));
    BNode missing(At("missing").c_str());
    EXPECT_EQ(missing.InitCheck(), B_ENTRY_NOT_FOUND);
}

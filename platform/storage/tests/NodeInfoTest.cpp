/*
 * Checks how BNodeInfo finds and stores a file's type and preferred application. A type comes from
 * the attribute first, then from a resource archive at the end of the file, then from what the
 * file is, and B_ENTRY_NOT_FOUND is the answer when none of these tells. The fixture builds files
 * for each source, and TypeOf reads them through a new node. Tests that need real attributes skip
 * themselves when the file system has none, while others use set_attributes_unsupported to act out
 * that state.
 */
#include <sys/xattr.h>

#include <AtomicWrite.h>
#include <File.h>
#include <Message.h>
#include <NodeInfo.h>
#include <ResourceArchive.h>
#include <StoragePrivate.h>
#include <TypeConstants.h>

#include "FolderTest.h"

class NodeInfoTest : public FolderTest
{
protected:
    void TearDown() override
    {
        // The switch belongs to no single node or test, so it would stay on for later tests in the
        // same process. TearDown also runs after a failed ASSERT, which a reset at the end of a
        // test would not.
        BPrivate::set_attributes_unsupported(false);
        FolderTest::TearDown();
    }

    // A file of the given bytes with a resource archive holding its type.
    void WriteWithTypeResource(const std::string& relative, const std::string& head,
                               const char* type)
    {
        std::vector<BPrivate::resource_item> items;
        // An unrelated item goes first, so the type is found only by looking for it, not by taking
        // the first resource.
        BPrivate::resource_item icon{'ICON', 101, "icon", std::vector<uint8>(16, 7)};
        items.push_back(icon);
        BPrivate::resource_item typeItem{B_MIME_STRING_TYPE, 1, "BEOS:TYPE", {}};
        // The + 1 stores the closing NUL too: "text/plain" would take 11 bytes.
        typeItem.data.assign(type, type + strlen(type) + 1);
        items.push_back(typeItem);
        // The builder needs the head's length because the archive is placed straight after those
        // bytes in the file.
        std::vector<uint8> archive = BPrivate::build_resource_archive(items, head.size());
        WriteText(relative, head + std::string(archive.begin(), archive.end()));
    }

    // Checks the status itself, so a caller that expects an error can ignore the text. The buffer
    // starts zeroed, so it reads as empty text if GetType writes nothing.
    std::string TypeOf(const std::string& relative, status_t expected = B_OK)
    {
        BNode node(At(relative).c_str());
        BNodeInfo info(&node);
        char type[B_MIME_TYPE_LENGTH] = {};
        EXPECT_EQ(info.GetType(type), expected) << relative;
        return type;
    }

    // The same field goes in whatever the code is, so 'Doc!' and 'Pref' files differ only in their
    // what value, and that alone must decide the type.
    static std::string Flattened(uint32 what)
    {
        BMessage message(what);
        message.AddString("imagefile", "/somewhere/picture.png");
        std::string bytes(static_cast<size_t>(message.FlattenedSize()), '\0');
        EXPECT_EQ(message.Flatten(bytes.data(), static_cast<ssize_t>(bytes.size())), B_OK);
        return bytes;
    }

    // Calls setxattr directly and not through BNode, so the answer is about the file system and
    // does not depend on set_attributes_unsupported.
    bool HasExtendedAttributes()
    {
        WriteText("probe", "");
        return setxattr(At("probe").c_str(), "user.probe", "x", 1, 0) == 0;
    }
};

TEST_F(NodeInfoTest, TypeFallsBackFromAttributeToResourceToContent)
{
    // The literal is split because a hex escape takes every hex digit that follows: in "\x7fELF"
    // the E would become part of the number. The length is 1 + 3 + 3 = 7 bytes.
    const std::string elf("\x7f"
                          "ELF\x02\x01\x01",
                          7);
    // The ELF head and the resource name different types here, which shows which one wins; "tool"
    // has the same head and no archive.
    WriteWithTypeResource("handler", elf, "application/x-norvik-documenthandler");
    WriteText("tool", elf + "rest of a tool add-on");
    WriteText("picture.tovo", "not even a document inside");
    WriteText("plain.txt", "text");
    MakeFolder("folder");
    WriteText("saved", Flattened('Doc!'));
    WriteText("settings", Flattened('Pref'));

    // No file here carries a type attribute, so both rounds must give the same answers: missing
    // support may not stop the search before the later sources.
    for (bool unsupported : {false, true}) {
        SCOPED_TRACE(unsupported ? "without extended attributes" : "with no attribute set");
        BPrivate::set_attributes_unsupported(unsupported);
        EXPECT_EQ(TypeOf("handler"), "application/x-norvik-documenthandler")
            << "the resource goes before the content";
        EXPECT_EQ(TypeOf("tool"), "application/x-vnd.Be-elfexecutable");
        EXPECT_EQ(TypeOf("picture.tovo"), "application/x-PLEK-tovotransformation");
        EXPECT_EQ(TypeOf("folder"), "application/x-vnd.Be-directory");
        EXPECT_EQ(TypeOf("saved"), "application/x-PLEK-tovotransformation")
            << "a document is known by its content, whatever its name";
        TypeOf("settings", B_ENTRY_NOT_FOUND);
        TypeOf("plain.txt", B_ENTRY_NOT_FOUND);
    }
}

TEST_F(NodeInfoTest, AttributeGoesFirst)
{
    if (!HasExtendedAttributes())
        GTEST_SKIP() << "the test folder's file system keeps no extended attributes";
    WriteWithTypeResource("handler",
                          "\x7f"
                          "ELF",
                          "application/x-norvik-documenthandler");
    BNode node(At("handler").c_str());
    BNodeInfo info(&node);
    ASSERT_EQ(info.SetType("application/x-custom"), B_OK);
    char raw[64] = {};
    // The buffer is zeroed and larger than the value, so raw ends in a NUL even though the type is
    // stored without one.
    ASSERT_GT(getxattr(At("handler").c_str(), "user.mime_type", raw, sizeof(raw)), 0);
    EXPECT_STREQ(raw, "application/x-custom");
    EXPECT_EQ(TypeOf("handler"), "application/x-custom");

    // With the attribute gone, the resource speaks again.
    ASSERT_EQ(info.SetType(nullptr), B_OK);
    EXPECT_EQ(TypeOf("handler"), "application/x-norvik-documenthandler");
}

TEST_F(NodeInfoTest, SettingATypeWithoutAttributesIsAnError)
{
    WriteText("file", "x");
    BNode node(At("file").c_str());
    BNodeInfo info(&node);
    // Switched after the node was opened, so the setting must also hold for nodes already in use.
    BPrivate::set_attributes_unsupported(true);
    EXPECT_EQ(info.SetType("text/plain"), B_UNSUPPORTED);
    EXPECT_EQ(info.SetPreferredApp("application/x-vnd.test"), B_UNSUPPORTED);
    char type[B_MIME_TYPE_LENGTH];
    // Reading goes on to the other sources and finds nothing in "x", hence not found and not
    // B_UNSUPPORTED as for the setters.
    EXPECT_EQ(info.GetType(type), B_ENTRY_NOT_FOUND);
}

TEST_F(NodeInfoTest, PreferredApplication)
{
    if (!HasExtendedAttributes())
        GTEST_SKIP() << "the test folder's file system keeps no extended attributes";
    WriteText("file", "x");
    BNode node(At("file").c_str());
    BNodeInfo info(&node);
    char signature[B_MIME_TYPE_LENGTH];
    EXPECT_EQ(info.GetPreferredApp(signature), B_ENTRY_NOT_FOUND);
    ASSERT_EQ(info.SetPreferredApp("application/x-vnd.norvik-Qx"), B_OK);
    ASSERT_EQ(info.GetPreferredApp(signature), B_OK);
    EXPECT_STREQ(signature, "application/x-vnd.norvik-Qx");
    // 300 characters are more than SetType takes; it must refuse the text and not cut it.
    std::string tooLong(300, 'a');
    EXPECT_EQ(info.SetType(tooLong.c_str()), B_BAD_VALUE);
}

TEST_F(NodeInfoTest, NeedsAnOpenNode)
{
    BNodeInfo info;
    char type[B_MIME_TYPE_LENGTH];
    EXPECT_EQ(info.InitCheck(), B_NO_INIT);
    EXPECT_EQ(info.GetType(type), B_NO_INIT);
    // A node that was never opened is a bad argument to SetTo, while an info with no node at all
    // reports B_NO_INIT.
    BNode unset;
    EXPECT_EQ(info.SetTo(&unset), B_BAD_VALUE);
}

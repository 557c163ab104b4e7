/*
 * Opens one small file in different modes and checks the status codes, the file position and the
 * bytes left on disk. The expected content is read back by path with the fixture's helper and not
 * through the BFile, so a write that never reached the file would be noticed. SetUp writes "hello"
 * to "existing", and the offsets and sizes below are counted from its five bytes.
 */
#include <File.h>

#include "FolderTest.h"

class FileTest : public FolderTest
{
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        WriteText("existing", "hello");
    }
};

TEST_F(FileTest, OpenModes)
{
    struct Case
    {
        const char* name;
        uint32 mode;
        status_t status;
        // The file's content after opening (and writing "!" when writable).
        const char* after;
    };
    // The "!" shows where writing starts: "!ello" means at the front with the old bytes kept, "!"
    // alone means the file was emptied or new, and "hello!" means at the end. A null content means
    // that no file may exist afterwards.
    const Case cases[] = {
        {"existing", B_READ_ONLY, B_OK, "hello"},
        {"missing", B_READ_ONLY, B_ENTRY_NOT_FOUND, nullptr},
        {"missing", B_WRITE_ONLY, B_ENTRY_NOT_FOUND, nullptr},
        {"missing", B_WRITE_ONLY | B_CREATE_FILE, B_OK, "!"},
        {"existing", B_WRITE_ONLY, B_OK, "!ello"},
        {"existing", B_READ_WRITE | B_ERASE_FILE, B_OK, "!"},
        {"existing", B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE, B_OK, "!"},
        {"existing", B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, B_FILE_EXISTS, "hello"},
        {"missing", B_READ_WRITE | B_CREATE_FILE | B_FAIL_IF_EXISTS, B_OK, "!"},
        // Without creation, "fail if exists" has nothing to refuse.
        {"existing", B_READ_WRITE | B_FAIL_IF_EXISTS, B_OK, "!ello"},
        {"existing", B_WRITE_ONLY | B_OPEN_AT_END, B_OK, "hello!"},
        {"existing", 0x40000000, B_BAD_VALUE, "hello"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.name) + " mode " + std::to_string(test.mode));
        // Earlier rows change "existing" and create "missing", so both are put back before each
        // row.
        WriteText("existing", "hello");
        std::filesystem::remove(At("missing"));
        {
            BFile file(At(test.name).c_str(), test.mode);
            ASSERT_EQ(file.InitCheck(), test.status);
            // False for a file that failed to open too, so refused rows write nothing and their
            // content must be unchanged.
            if (file.IsWritable()) {
                EXPECT_EQ(file.Write("!", 1), 1);
            }
        }
        if (test.after) {
            EXPECT_EQ(ReadText(test.name), test.after);
        } else {
            EXPECT_FALSE(Exists(test.name));
        }
    }
}

TEST_F(FileTest, RefusesTheWrongDirection)
{
    BFile reader(At("existing").c_str(), B_READ_ONLY);
    EXPECT_TRUE(reader.IsReadable());
    EXPECT_FALSE(reader.IsWritable());
    EXPECT_EQ(reader.Write("x", 1), B_NOT_ALLOWED);
    EXPECT_EQ(reader.WriteAt(0, "x", 1), B_NOT_ALLOWED);
    // Changing the size counts as writing; had it gone through, the file would be empty at the
    // check below.
    EXPECT_EQ(reader.SetSize(0), B_NOT_ALLOWED);

    BFile writer(At("existing").c_str(), B_WRITE_ONLY);
    char buffer[4];
    EXPECT_EQ(writer.Read(buffer, sizeof(buffer)), B_NOT_ALLOWED);
    EXPECT_EQ(ReadText("existing"), "hello");
}

TEST_F(FileTest, FailIfExistsRefusesALinkToo)
{
    MakeLink("dangling", "nowhere");
    BFile file(At("dangling").c_str(), B_WRITE_ONLY | B_CREATE_FILE | B_FAIL_IF_EXISTS);
    // The link's target does not exist, but the name "dangling" is taken by the link itself, and
    // that is enough to refuse.
    EXPECT_EQ(file.InitCheck(), B_FILE_EXISTS);
    EXPECT_FALSE(Exists("nowhere"));

    // Without it, creating through the link makes the link's target.
    BFile through(At("dangling").c_str(), B_WRITE_ONLY | B_CREATE_FILE);
    ASSERT_EQ(through.InitCheck(), B_OK);
    EXPECT_TRUE(Exists("nowhere"));
}

TEST_F(FileTest, RefusesFolders)
{
    MakeFolder("folder");
    BFile file(At("folder").c_str(), B_READ_ONLY);
    // The system lets a folder be opened for reading, so this error needs a check of the node's
    // kind after or before opening.
    EXPECT_EQ(file.InitCheck(), B_IS_A_DIRECTORY);
}

TEST_F(FileTest, PositionedAndSequentialAccess)
{
    BFile file(At("existing").c_str(), B_READ_WRITE);
    ASSERT_EQ(file.InitCheck(), B_OK);
    // Zeroed so that the three bytes read below form a terminated string.
    char buffer[16] = {};
    EXPECT_EQ(file.ReadAt(1, buffer, 3), 3);
    EXPECT_STREQ(buffer, "ell");
    EXPECT_EQ(file.Position(), 0) << "ReadAt leaves the position alone";

    EXPECT_EQ(file.Seek(2, SEEK_SET), 2);
    // Sixteen bytes are asked for, but from position 2 of 5 just "llo" is left; a short read is a
    // success and moves the position to 5.
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 3);
    EXPECT_EQ(file.Position(), 5);
    EXPECT_EQ(file.Read(buffer, sizeof(buffer)), 0) << "end of file";
    EXPECT_EQ(file.Seek(-1, SEEK_END), 4);
    // From position 4 this would lead to -6, before the start of the file.
    EXPECT_EQ(file.Seek(-10, SEEK_CUR), B_BAD_VALUE);

    // Starts two bytes past the end at 5. The gap is filled with zero bytes, giving a size of 7 +
    // 2 = 9.
    EXPECT_EQ(file.WriteAt(7, "xy", 2), 2);
    off_t size = 0;
    ASSERT_EQ(file.GetSize(&size), B_OK);
    EXPECT_EQ(size, 9);
    // The length is given because the literal holds NUL bytes, at the first of which the string
    // would otherwise end.
    EXPECT_EQ(ReadText("existing"), std::string("hello\0\0xy", 9));

    ASSERT_EQ(file.SetSize(2), B_OK);
    EXPECT_EQ(ReadText("existing"), "he");
    EXPECT_EQ(file.SetSize(-1), B_BAD_VALUE);
    EXPECT_EQ(file.ReadAt(-1, buffer, 1), B_BAD_VALUE);

    BFile unset;
    // An object that was never opened gives B_NO_INIT, not the B_NOT_ALLOWED of a file open in the
    // wrong direction.
    EXPECT_EQ(unset.Read(buffer, 1), B_NO_INIT);
    EXPECT_EQ(unset.GetSize(&size), B_NO_INIT);
}

TEST_F(FileTest, CopiesShareTheFileButNotTheObject)
{
    BFile file(At("existing").c_str(), B_READ_WRITE);
    BFile copy(file);
    ASSERT_EQ(copy.InitCheck(), B_OK);
    EXPECT_TRUE(copy.IsWritable());
    // Closing the original must not close the copy, which the write below relies on.
    file.Unset();
    EXPECT_EQ(copy.WriteAt(0, "J", 1), 1);
    EXPECT_EQ(ReadText("existing"), "Jello");
    // Equality is about the node on disk: a BNode opened separately by path equals the copy.
    EXPECT_TRUE(BNode(At("existing").c_str()) == copy);
}

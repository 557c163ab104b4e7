/*
 * Writes files through write_file_atomically and reads back the content and the folder's names, so
 * both a wrong result and a stray file beside it show up. Failures come from two sources: real
 * obstacles such as a missing folder, and the switches in StoragePrivate.h, which make a chosen
 * step fail. Those switches hold their value until they are set again, so the fixture's TearDown
 * puts them back.
 */
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <AtomicWrite.h>
#include <StoragePrivate.h>

#include "FolderTest.h"

class AtomicWriteTest : public FolderTest
{
protected:
    void TearDown() override
    {
        // Reset here and not just at the end of a test, because a failed ASSERT or a skip leaves
        // the test body early and the switches would stay set for the next test.
        BPrivate::set_atomic_write_failure(BPrivate::ATOMIC_WRITE_NO_FAILURE, B_OK);
        BPrivate::set_attributes_unsupported(false);
        FolderTest::TearDown();
    }

    status_t Write(const std::string& relative, const std::string& data, const char* type = nullptr)
    {
        // The size goes along with the pointer, so empty data reaches the call as a valid pointer
        // with size 0, unlike the null pointer with size 1 in RealFailures.
        return write_file_atomically(At(relative).c_str(), data.data(), data.size(), type);
    }
};

TEST_F(AtomicWriteTest, ReplacesTheWholeFile)
{
    ASSERT_EQ(Write("settings", "a long first version of the file"), B_OK);
    EXPECT_EQ(ReadText("settings"), "a long first version of the file");
    // The first version has 32 bytes and this one 5; writing over the old file without truncating
    // it would leave 27 old bytes behind "short".
    ASSERT_EQ(Write("settings", "short"), B_OK);
    EXPECT_EQ(ReadText("settings"), "short") << "no old bytes after a shorter write";
    ASSERT_EQ(Write("settings", ""), B_OK);
    EXPECT_EQ(ReadText("settings"), "");
    EXPECT_EQ(Names(), std::vector<std::string>{"settings"}) << "nothing left beside it";
}

TEST_F(AtomicWriteTest, AFailureLeavesTheOldFileAndNoStrayFile)
{
    const BPrivate::atomic_write_step steps[] = {
        BPrivate::ATOMIC_WRITE_CREATE, BPrivate::ATOMIC_WRITE_DATA,   BPrivate::ATOMIC_WRITE_SYNC,
        BPrivate::ATOMIC_WRITE_TYPE,   BPrivate::ATOMIC_WRITE_RENAME,
    };
    for (BPrivate::atomic_write_step step : steps) {
        SCOPED_TRACE("failing step " + std::to_string(step));
        WriteText("document.tovo", "the old document");
        BPrivate::set_atomic_write_failure(step, B_DEVICE_FULL);
        // A type is passed in every round so that the ATOMIC_WRITE_TYPE round has a type to store.
        EXPECT_EQ(Write("document.tovo", "the new and longer document", "application/x-test"),
                  B_DEVICE_FULL);
        EXPECT_EQ(ReadText("document.tovo"), "the old document");
        // The data step fails with half the bytes already written, so an unfinished file that was
        // not removed would be listed here.
        EXPECT_EQ(Names(), std::vector<std::string>{"document.tovo"});
    }
    // The switch outlasts the loop; without this reset the next write would still fail at the
    // rename step.
    BPrivate::set_atomic_write_failure(BPrivate::ATOMIC_WRITE_NO_FAILURE, B_OK);
    EXPECT_EQ(Write("document.tovo", "now it works"), B_OK);
    EXPECT_EQ(ReadText("document.tovo"), "now it works");
}

TEST_F(AtomicWriteTest, RealFailures)
{
    WriteText("file", "old");
    EXPECT_EQ(Write("missing-folder/file", "x"), B_ENTRY_NOT_FOUND);
    // Here the parent exists but is a plain file, which has to give a different error from the
    // missing parent above.
    EXPECT_EQ(Write("file/inside", "x"), B_NOT_A_DIRECTORY);
    MakeFolder("folder");
    EXPECT_EQ(Write("folder", "x"), B_IS_A_DIRECTORY);
    EXPECT_EQ(write_file_atomically(nullptr, "x", 1), B_BAD_VALUE);
    EXPECT_EQ(write_file_atomically(At("file").c_str(), nullptr, 1), B_BAD_VALUE);
    EXPECT_EQ(ReadText("file"), "old");
}

TEST_F(AtomicWriteTest, ReadOnlyFolder)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "the administrator may write into a read-only folder";
    MakeFolder("locked");
    WriteText("locked/file", "old");
    // Takes the write bit from the folder and leaves the file's own mode alone, so the refusal
    // comes from the folder.
    chmod(At("locked").c_str(), 0555);
    EXPECT_EQ(Write("locked/file", "new"), B_PERMISSION_DENIED);
    // Restored before the checks so that the folder's content can be deleted again even if one of
    // them fails.
    chmod(At("locked").c_str(), 0755);
    EXPECT_EQ(ReadText("locked/file"), "old");
    EXPECT_EQ(Names("locked"), std::vector<std::string>{"file"});
}

TEST_F(AtomicWriteTest, KeepsPermissionsAndLinks)
{
    WriteText("target", "old");
    // 0640 differs from the 0644 a new file gets under the common umask 022, so a mode that was
    // not carried over would be noticed.
    chmod(At("target").c_str(), 0640);
    MakeLink("link", "target");
    ASSERT_EQ(Write("link", "new"), B_OK);
    struct stat info;
    ASSERT_EQ(lstat(At("link").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link stays a link";
    EXPECT_EQ(ReadText("target"), "new");
    ASSERT_EQ(stat(At("target").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // The umask belongs to the whole process, so it is put back before the first ASSERT can leave
    // the test. A file asked for with 0666 under umask 027 ends up as 0640.
    mode_t previous = umask(027);
    status_t status = Write("fresh", "x");
    umask(previous);
    ASSERT_EQ(status, B_OK);
    ASSERT_EQ(stat(At("fresh").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "a new file follows the umask";
}

TEST_F(AtomicWriteTest, SetsTheTypeWhereItCan)
{
    ASSERT_EQ(Write("typed", "x", "application/x-PLEK-tovotransformation"), B_OK);
    // getxattr adds no terminating NUL; the zeroed buffer supplies one, as the type's 37
    // characters fit well within 64.
    char raw[64] = {};
    ssize_t length = getxattr(At("typed").c_str(), "user.mime_type", raw, sizeof(raw));
    if (length < 0 && errno == ENOTSUP)
        GTEST_SKIP() << "the test folder's file system keeps no extended attributes";
    EXPECT_STREQ(raw, "application/x-PLEK-tovotransformation");

    // Without extended attributes the write still succeeds.
    BPrivate::set_attributes_unsupported(true);
    EXPECT_EQ(Write("untyped", "y", "application/x-test"), B_OK);
    EXPECT_EQ(ReadText("untyped"), "y");
}

// Recovery files: which are orphans, when the writer writes and removes
// them, and what a killed process leaves behind.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <Bitmap.h>
#include <Entry.h>
#include <Message.h>

#include "DocumentTestSupport.h"
#include "RecoveryTestSupport.h"
#include "StandInHandlerTest.h"
#include "document/RecoveryFile.h"
#include "document/RecoveryWriter.h"
#include "document/TovoDocument.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const bigtime_t kGenerous = 60 * 1000000LL;

class RecoveryTest : public StandInHandlerTest
{
protected:
    RecoveryTest() : StandInHandlerTest(false, "tovo-recovery") {}

    void SetUp() override
    {
        fs::create_directories(m_folder);
        StandInHandlerTest::SetUp();
    }

    std::unique_ptr<TovoDocument> Document()
    {
        auto document = std::make_unique<TovoDocument>(m_handler, nullptr);
        BBitmap* picture = make_picture(300, 200);
        document->SetBitmap(picture, new BBitmap(picture));
        return document;
    }

    // A document keeping a recovery file in the test's folder, written only
    // when the strokes or a wake ask for it.
    std::unique_ptr<TovoDocument> RecoveredDocument()
    {
        std::unique_ptr<TovoDocument> document = Document();
        document->StartRecovery(RecoveryFile::Create(m_folder));
        EXPECT_NE(document->Recovery(), nullptr);
        if (document->Recovery() != nullptr)
            document->Recovery()->SetInterval(3600 * 1000000LL);
        return document;
    }

    // The document message as a save would write it.
    static BMessage Archived(TovoDocument* document)
    {
        BMessage archive;
        document->ArchiveCopy(&archive, nullptr);
        return archive;
    }

    const std::string m_folder = m_root + "/state/tovo";
};

} // namespace

// A file is an orphan once no process holds its lock; taking it holds it, so
// no second start offers it too.
TEST_F(RecoveryTest, OrphansAreTheFilesNoProcessHolds)
{
    std::unique_ptr<RecoveryFile> held = RecoveryFile::Create(m_folder);
    std::unique_ptr<RecoveryFile> left = RecoveryFile::Create(m_folder);
    ASSERT_TRUE(held && left);
    std::ofstream(held->Path()) << "held";
    std::ofstream(left->Path()) << "left";
    const std::string leftPath = left->Path();
    left.reset();

    std::vector<std::unique_ptr<RecoveryFile>> orphans = RecoveryFile::TakeOrphans(m_folder);
    ASSERT_EQ(orphans.size(), 1u);
    EXPECT_EQ(orphans[0]->Path(), leftPath);
    EXPECT_TRUE(RecoveryFile::TakeOrphans(m_folder).empty());
    // Not a document: nothing to read.
    BMessage document;
    EXPECT_FALSE(orphans[0]->Read(&document));
    orphans[0]->Remove();
    orphans.clear();
    EXPECT_FALSE(fs::exists(leftPath));
    EXPECT_TRUE(RecoveryFile::TakeOrphans(m_folder).empty());

    // A run that ended before its first write leaves only a lock, which the
    // next look clears; a held one stays.
    std::unique_ptr<RecoveryFile> unwritten = RecoveryFile::Create(m_folder);
    std::unique_ptr<RecoveryFile> running = RecoveryFile::Create(m_folder);
    ASSERT_TRUE(unwritten && running);
    unwritten.reset();
    EXPECT_TRUE(RecoveryFile::TakeOrphans(m_folder).empty());
    int32 lockFiles = 0;
    for (const auto& entry : fs::directory_iterator(m_folder))
        lockFiles += entry.path().extension() == ".lock";
    EXPECT_EQ(lockFiles, 2); // held's and running's
}

// The twentieth stroke sets off a write of what a save would write; back at
// the saved state, after a save and at a clean end the file goes.
TEST_F(RecoveryTest, WriterKeepsTheFileWhileThereAreUnsavedChanges)
{
    std::unique_ptr<TovoDocument> document = RecoveredDocument();
    RecoveryWriter* writer = document->Recovery();
    ASSERT_NE(writer, nullptr);
    const std::string path = writer->File()->Path();
    for (int32 i = 0; i < 19; i++)
        numbered_stroke(document.get(), i);
    EXPECT_EQ(writer->Writes(), 0);
    numbered_stroke(document.get(), 19);
    ASSERT_TRUE(writer->WaitForWrites(1, kGenerous));
    BMessage written;
    ASSERT_TRUE(writer->File()->Read(&written));
    EXPECT_TRUE(holds_every_field_of(written, Archived(document.get())));
    EXPECT_STREQ(written.GetString(TOVO_RECOVERY_NAME, ""), "Noname");

    // Undone back to the state the document started in: clean, no file.
    while (document->UndoStep()) {
    }
    EXPECT_FALSE(document->IsDirty());
    ASSERT_TRUE(writer->WaitForIdle(kGenerous));
    EXPECT_FALSE(fs::exists(path));

    // Changed again and written on a wake; a save removes the file.
    ASSERT_TRUE(document->RedoStep());
    writer->Wake();
    ASSERT_TRUE(writer->WaitForWrites(2, kGenerous));
    EXPECT_TRUE(fs::exists(path));
    std::string saved = m_root + "/saved.tovo";
    std::ofstream(saved).close();
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path(saved.c_str(), &ref), B_OK);
    ASSERT_EQ(document->Save(&ref), 0);
    ASSERT_TRUE(writer->WaitForIdle(kGenerous));
    EXPECT_FALSE(fs::exists(path));

    // A document closed with unsaved changes written takes its file along.
    numbered_stroke(document.get(), 30);
    writer->Wake();
    ASSERT_TRUE(writer->WaitForWrites(3, kGenerous));
    BMessage again;
    ASSERT_TRUE(writer->File()->Read(&again));
    EXPECT_STREQ(again.GetString(TOVO_RECOVERY_FILE, ""), saved.c_str());
    document.reset();
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(RecoveryFile::TakeOrphans(m_folder).empty());
}

// A process killed after unsaved strokes leaves its recovery file; the next
// start finds it orphaned, and it holds exactly the state of the last
// background write: the first twenty strokes, not the five made after.
TEST_F(RecoveryTest, KilledProcessLeavesTheStateOfTheLastBackgroundWrite)
{
    const std::string state = m_root + "/state";
    int output[2];
    ASSERT_EQ(pipe(output), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    std::string program = RECOVERY_CHILD;
    char* arguments[] = {program.data(), const_cast<char*>(state.c_str()), nullptr};
    pid_t child = -1;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);

    // Its lines, up to "unsaved" (the rubber's compression talks too).
    std::string heard;
    bool written = false, unsaved = false;
    while (!unsaved) {
        pollfd wait = {output[0], POLLIN, 0};
        ASSERT_EQ(poll(&wait, 1, 60000), 1) << "the child said " << heard;
        char bytes[512];
        ssize_t got = read(output[0], bytes, sizeof bytes);
        ASSERT_GT(got, 0) << "the child ended after " << heard;
        heard.append(bytes, size_t(got));
        written = heard.find("written\n") != std::string::npos;
        unsaved = heard.find("unsaved\n") != std::string::npos;
    }
    EXPECT_TRUE(written);
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    close(output[0]);

    std::vector<std::unique_ptr<RecoveryFile>> orphans = RecoveryFile::TakeOrphans(m_folder);
    ASSERT_EQ(orphans.size(), 1u);
    BMessage recovered;
    ASSERT_TRUE(orphans[0]->Read(&recovered));

    // The same strokes here give the state the write held.
    std::unique_ptr<TovoDocument> expected = Document();
    for (int32 i = 0; i < 20; i++)
        numbered_stroke(expected.get(), i);
    EXPECT_TRUE(holds_every_field_of(recovered, Archived(expected.get())));
    for (int32 i = 20; i < 25; i++)
        numbered_stroke(expected.get(), i);
    EXPECT_FALSE(holds_every_field_of(recovered, Archived(expected.get())));

    // Recovered into a document, it holds the deformation of those strokes.
    std::unique_ptr<TovoDocument> document = std::make_unique<TovoDocument>(m_handler, nullptr);
    document->UnArchive(&recovered);
    EXPECT_TRUE(document->HasStoredRubber());
    orphans[0]->Remove();
}

// Without twenty strokes the clock writes: one stroke and the interval
// (shortened here from a minute) are enough; an unchanged document is not
// written again.
TEST_F(RecoveryTest, ClockWritesUnsavedChangesOnlyWhenTheyChanged)
{
    std::unique_ptr<TovoDocument> document = RecoveredDocument();
    RecoveryWriter* writer = document->Recovery();
    ASSERT_NE(writer, nullptr);
    numbered_stroke(document.get(), 0);
    writer->SetInterval(20000);
    ASSERT_TRUE(writer->WaitForWrites(1, kGenerous));
    BMessage written;
    ASSERT_TRUE(writer->File()->Read(&written));
    EXPECT_TRUE(holds_every_field_of(written, Archived(document.get())));
    // More ticks without a change: still one write. Then a change is
    // written at the next tick.
    ASSERT_TRUE(writer->WaitForLooks(writer->Looks() + 3, kGenerous));
    writer->SetInterval(3600 * 1000000LL);
    const int32 writes = writer->Writes();
    EXPECT_EQ(writes, 1);
    numbered_stroke(document.get(), 1);
    writer->SetInterval(20000);
    ASSERT_TRUE(writer->WaitForWrites(writes + 1, kGenerous));
    writer->SetInterval(3600 * 1000000LL);
    ASSERT_TRUE(writer->File()->Read(&written));
    EXPECT_TRUE(holds_every_field_of(written, Archived(document.get())));
}

/*
 * Tests documents and their handlers without running an application: loading, saving, undo, looper
 * names, version texts and the rescaling of archived windows. A small handler and document pair
 * stands in for a real kind of document, and its text travels to and from files through Archive
 * and UnArchive. The alert hook collects what the user would be told, and the tests take those
 * alerts after each step to check both the wording and the number. Documents keep a pointer to the
 * fixture's handler, so they live inside the test body and are gone before TearDown quits it.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <AtomicWrite.h>
#include <Entry.h>
#include <Font.h>
#include <Node.h>
#include <NodeInfo.h>

#include "FrameworkTest.h"
#include "QxAboutWindow.h"
#include "QxAlertHook.h"
#include "QxDocument.h"
#include "QxDocumentHandler.h"
#include "QxWindow.h"
#include "SaveFailureText.h"

namespace {

// The handler announces this type and the test files carry it. Load refuses a file whose type
// differs, so both sides have to use this one constant.
const char* const kType = "application/x-vnd.tovo-test-document";

class NoteHandler : public QxDocumentHandler
{
public:
    explicit NoteHandler(const char* signature = "application/x-vnd.tovo-test-notes")
        : QxDocumentHandler(signature, nullptr, nullptr)
    {
        Info()->AddString("MIMEType", kType);
    }
};

// The base class knows nothing of text. Loading, saving and undo reach it only through the two
// overrides, so a field left out of either one would be lost in all three.
class Note : public QxDocument
{
public:
    explicit Note(QxDocumentHandler* handler) : QxDocument(handler, nullptr) {}

    status_t Archive(BMessage* archive, bool deep) const override
    {
        QxDocument::Archive(archive, deep);
        archive->AddString("text", text.c_str());
        return B_OK;
    }

    int32 UnArchive(BMessage* archive) override
    {
        QxDocument::UnArchive(archive);
        // A message without a text field gives an empty document, not a failure.
        text = archive->GetString("text", "");
        return 0;
    }

    std::string text;
};

// Alerts are recorded as "title|text" and answered with 0, so no test waits for a user. m_lock
// guards m_alerts both in the hook and in TakeAlerts.
class DocumentTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        qx_set_alert_hook([this](const std::string& title, const std::string& text,
                                 const std::vector<std::string>&, qx_alert_kind) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_alerts.push_back(title + "|" + text);
            return 0;
        });
        m_handler = new NoteHandler;
    }

    void TearDown() override
    {
        // A looper must be locked to be quit, and Quit deletes it. That is why the handler is made
        // with new and never deleted here. The alert hook stays in place until the handler is
        // gone, and is cleared before the fixture it points to goes away.
        m_handler->Lock();
        m_handler->Quit();
        qx_set_alert_hook(nullptr);
        FrameworkTest::TearDown();
    }

    std::vector<std::string> TakeAlerts()
    {
        // Swapping empties the record, so each call returns just the alerts since the previous
        // one. A test that skips a call will find the older alerts mixed into its next check.
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<std::string> alerts;
        alerts.swap(m_alerts);
        return alerts;
    }

    // Writing the same name again replaces the file, which lets the table of bad files reuse one
    // name. A null type is passed on for the case of a file without a type.
    entry_ref Write(const std::string& name, const std::string& bytes, const char* type)
    {
        EXPECT_EQ(write_file_atomically(At(name).c_str(), bytes.data(), bytes.size(), type), B_OK);
        entry_ref ref;
        EXPECT_EQ(get_ref_for_path(At(name).c_str(), &ref), B_OK);
        return ref;
    }

    // Builds the bytes of a saved note. Passing another value for what gives a well-formed message
    // that still isn't a document.
    static std::string NoteFile(const std::string& text, uint32 what = QX_DOCUMENT_WHAT)
    {
        BMessage message(what);
        BMessage preferences('Pref');
        message.AddMessage("Preferences", &preferences);
        message.AddString("text", text.c_str());
        return Flattened(message);
    }

    NoteHandler* m_handler = nullptr;
    std::mutex m_lock;
    std::vector<std::string> m_alerts;
};

const std::string kOpenError = "Qx error|File open error! Document could not be loaded.\n\n"
                               "Action: make sure you try to open an existing file.\n";
const std::string kWrongType = "Qx error|File open error! Document has the wrong MIME type.\n\n"
                               "Action: make sure you open a valid document file.\n";
const std::string kInvalid = "Qx error|Invalid document file. File could not be loaded.\n\n"
                             "Action: make sure you open a valid document file.\n";

} // namespace

// A refused load must change nothing: text, name, ref and dirty flag all keep the values they had
// from the good file, and the user sees exactly one alert.
TEST_F(DocumentTest, BadFilesAreRefusedAndTheDocumentIsLeftAsItWas)
{
    Note note(m_handler);
    entry_ref good = Write("good", NoteFile("kept text"), kType);
    ASSERT_EQ(note.Load(&good), 0);
    EXPECT_TRUE(TakeAlerts().empty());
    EXPECT_EQ(note.text, "kept text");
    EXPECT_STREQ(note.Name(), "good");
    EXPECT_TRUE(note.IsRefValid());
    EXPECT_FALSE(note.IsDirty());
    // A successful load leaves the document clean, so it is made dirty here. Otherwise the loop
    // couldn't tell whether a refused load had wrongly cleared the flag.
    note.MakeDirty(true);

    std::string whole = NoteFile("a text long enough to be cut in the middle");
    struct Case
    {
        const char* what;
        std::string bytes;
        const char* type;
        std::string alert;
    };
    // The type is judged before the content. The first case has valid bytes and the second has
    // garbage, yet both report the wrong type; the same garbage under the right type reports an
    // invalid file. The two cut files show that a partly readable message is refused too.
    const Case cases[] = {
        {"of another type", whole, "text/plain", kWrongType},
        {"without a type", "plain words", nullptr, kWrongType},
        {"garbage", "plain words", kType, kInvalid},
        {"empty", "", kType, kInvalid},
        {"truncated", whole.substr(0, whole.size() - 3), kType, kInvalid},
        {"cut after the signature", whole.substr(0, 6), kType, kInvalid},
        {"a message of another kind", NoteFile("other", 'Pref'), kType, kInvalid},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        entry_ref bad = Write("bad", item.bytes, item.type);
        EXPECT_EQ(note.Load(&bad), -1);
        EXPECT_EQ(TakeAlerts(), std::vector<std::string>{item.alert});
        EXPECT_EQ(note.text, "kept text");
        EXPECT_STREQ(note.Name(), "good");
        EXPECT_TRUE(note.IsRefValid());
        EXPECT_EQ(*note.Ref(), good);
        EXPECT_TRUE(note.IsDirty());
    }

    entry_ref missing;
    // A ref needs only an existing folder, so one can be made for a file that isn't there. The
    // failure then comes from Load itself.
    ASSERT_EQ(get_ref_for_path(At("missing").c_str(), &missing), B_OK);
    EXPECT_EQ(note.Load(&missing), -1);
    EXPECT_EQ(TakeAlerts(), std::vector<std::string>{kOpenError});
    // Root can read a file whatever its mode says, so this step would fail when the tests run as
    // root.
    if (geteuid() != 0) {
        entry_ref locked = Write("locked", NoteFile("secret"), kType);
        chmod(At("locked").c_str(), 0);
        EXPECT_EQ(note.Load(&locked), -1);
        EXPECT_EQ(TakeAlerts(), std::vector<std::string>{kOpenError});
    }
    EXPECT_EQ(note.text, "kept text");
}

TEST_F(DocumentTest, SaveReplacesTheFileWholeWithItsTypeAndPreferences)
{
    Note note(m_handler);
    // Much longer than the "short" saved later, so that old bytes left at the end of the file
    // would show.
    note.text = std::string(500, 'x');
    BMessage preferences;
    preferences.AddInt32("zoom", 3);
    note.SetPreference(&preferences, true);

    // No file yet.
    EXPECT_EQ(note.Save(nullptr), -1);
    EXPECT_EQ(TakeAlerts(),
              std::vector<std::string>{"Qx error|File open error! Document cannot be saved.\n\n"
                                       "Action: make sure you try to save an existing file.\n"});
    EXPECT_FALSE(note.IsRefValid());

    WriteBytes(At("note.tovo"), "");
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path(At("note.tovo").c_str(), &ref), B_OK);
    note.MakeDirty(true);
    // Saving to a ref adopts it: the document takes its name from the file, becomes clean, and can
    // from now on be saved with a null ref.
    ASSERT_EQ(note.Save(&ref), 0);
    EXPECT_TRUE(note.IsRefValid());
    EXPECT_FALSE(note.IsDirty());
    EXPECT_STREQ(note.Name(), "note.tovo");

    // A shorter document leaves no old bytes behind.
    note.text = "short";
    ASSERT_EQ(note.Save(nullptr), 0);
    std::string bytes = ReadBytes(At("note.tovo"));
    BMessage saved = Unflattened(bytes);
    // The file must be exactly as long as the message read from it. Had the second save only
    // overwritten the start, the rest of the 500 characters would make the file longer, although
    // the message might still read correctly.
    EXPECT_EQ(bytes.size(), size_t(saved.FlattenedSize()));
    EXPECT_STREQ(saved.GetString("text", ""), "short");
    BMessage savedPreferences;
    ASSERT_EQ(saved.FindMessage("Preferences", &savedPreferences), B_OK);
    EXPECT_EQ(savedPreferences.GetInt32("zoom", 0), 3);
    BNode node(At("note.tovo").c_str());
    BNodeInfo info(&node);
    char type[B_MIME_TYPE_LENGTH];
    ASSERT_EQ(info.GetType(type), B_OK);
    EXPECT_STREQ(type, kType);

    // A second document has none of the first one's state, so its text and zoom value can only
    // have come from the file.
    Note loaded(m_handler);
    ASSERT_EQ(loaded.Load(&ref), 0);
    EXPECT_EQ(loaded.text, "short");
    EXPECT_EQ(loaded.PreferencesToUse()->GetInt32("zoom", 0), 3);
    EXPECT_EQ(loaded.PreferencesToSave()->GetInt32("zoom", 0), 3);
    EXPECT_TRUE(TakeAlerts().empty());

    // A file that went away: the document must be saved elsewhere next.
    unlink(At("note.tovo").c_str());
    // With a null ref, Save goes back to the remembered file. Since that file is gone, the save
    // fails with one alert and the document forgets the ref.
    EXPECT_EQ(loaded.Save(nullptr), -1);
    EXPECT_FALSE(loaded.IsRefValid());
    EXPECT_EQ(TakeAlerts().size(), 1u);
}

// A save that fails names its real reason: a refused save never blames a
// full disk.
TEST_F(DocumentTest, FailedSavesSayWhy)
{
    // Four statuses have a wording of their own. B_CROSS_DEVICE_LINK stands for the rest, which
    // get a general text with the error number in it.
    struct Case
    {
        status_t status;
        std::string text;
    } cases[] = {
        {B_PERMISSION_DENIED, "File write error! Document cannot be saved because you have no "
                              "permission to write the file or its folder.\n\nAction: save the "
                              "document in a folder you may write to, or change the "
                              "permissions.\n"},
        {B_READ_ONLY_DEVICE, "File write error! Document cannot be saved because its file system "
                             "is read-only.\n\nAction: save the document on a disk that can be "
                             "written to.\n"},
        {B_DEVICE_FULL, "File write error! Document cannot be saved because the disk is "
                        "full.\n\nAction: make sure you have enough space to save the "
                        "document.\n"},
        {B_IO_ERROR, "File write error! Document cannot be saved because the disk reported an "
                     "input/output error.\n\nAction: check the disk, or save the document on "
                     "another one.\n"},
        {B_CROSS_DEVICE_LINK, "File write error! Document cannot be saved (error " +
                                  std::to_string(int(B_CROSS_DEVICE_LINK)) +
                                  ").\n\nAction: save the document under another name or in "
                                  "another folder.\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(save_failure_text(c.status), c.text) << c.status;

    // Root may write to the folder despite its mode, so the save below would succeed.
    if (geteuid() == 0)
        return;
    // A folder the user may not write to.
    Note note(m_handler);
    WriteBytes(At("locked/note.tovo"), "");
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path(At("locked/note.tovo").c_str(), &ref), B_OK);
    // Mode 0555 lets the folder be entered and listed, but nothing in it can be created or
    // replaced. The file's own mode is left alone, so the refusal comes from the folder.
    ASSERT_EQ(chmod(At("locked").c_str(), 0555), 0);
    EXPECT_EQ(note.Save(&ref), -1);
    // Made writable again before the checks, so that the folder's content can be deleted whatever
    // they find.
    chmod(At("locked").c_str(), 0755);
    EXPECT_EQ(TakeAlerts(),
              std::vector<std::string>{"Qx error|" + save_failure_text(B_PERMISSION_DENIED)});
    // A failed save doesn't adopt the ref it was given.
    EXPECT_FALSE(note.IsRefValid());
}

// There is a single undo step, and undoing it swaps the document with the stored state. Undo
// therefore alternates between two states, and the label says what the next call would do.
TEST_F(DocumentTest, UndoTwiceRedoes)
{
    Note note(m_handler);
    EXPECT_EQ(note.LastUndoOperation(), nullptr);
    note.Undo();
    note.text = "before";
    // Must be called before the change, because it records the state to return to. Here that is
    // "before"; the text becomes "after" only on the next line.
    note.UndoAction("Typing");
    note.text = "after";

    std::vector<std::pair<std::string, std::string>> steps;
    for (int step = 0; step < 3; step++) {
        note.Undo();
        // The label is a new array that belongs to the caller, hence the unique_ptr. It is null as
        // long as no action has been recorded.
        std::unique_ptr<char[]> label(note.LastUndoOperation());
        ASSERT_NE(label, nullptr);
        steps.push_back({note.text, label.get()});
    }
    EXPECT_EQ(steps,
              (std::vector<std::pair<std::string, std::string>>{
                  {"before", "Redo Typing"}, {"after", "Undo Typing"}, {"before", "Redo Typing"}}));
    EXPECT_TRUE(note.IsDirty());

    // A new action replaces the step and undoes again.
    note.UndoAction("Pasting");
    note.text = "pasted";
    note.Undo();
    std::unique_ptr<char[]> label(note.LastUndoOperation());
    EXPECT_STREQ(label.get(), "Redo Pasting");
    EXPECT_EQ(note.text, "before");
}

// A looper name holds at most 31 characters, so a longer signature loses its beginning and keeps
// the more distinctive end. With 40 characters the first 9, "applicati", are dropped; the 28 of
// the short signature fit unchanged.
TEST_F(DocumentTest, HandlersNameTheirLooperAndUntitledDocuments)
{
    const char* longSignature = "application/x-vnd.tovo-a-signature-of-40";
    ASSERT_EQ(strlen(longSignature), 40u);
    EXPECT_STREQ(qx_document_handler_looper_name(longSignature), longSignature + 9);
    EXPECT_EQ(strlen(qx_document_handler_looper_name(longSignature)), 31u);
    const char* shortSignature = "application/x-vnd.tovo-short";
    EXPECT_STREQ(qx_document_handler_looper_name(shortSignature), shortSignature);

    NoteHandler* handler = new NoteHandler(longSignature);
    EXPECT_STREQ(handler->Name(), "on/x-vnd.tovo-a-signature-of-40");
    // Asking for the text uses up a number, so a caller should ask once per new document and keep
    // the result.
    EXPECT_STREQ(handler->UntitledText(), "Untitled-1");
    EXPECT_STREQ(handler->UntitledText(), "Untitled-2");
    // The base makes no documents.
    EXPECT_EQ(handler->New(), -1);
    EXPECT_EQ(handler->Open(nullptr), -1);
    // These alerts have an empty title, so the recorded strings start with the separator.
    EXPECT_EQ(TakeAlerts(),
              (std::vector<std::string>{"|You should override the QxDocumentHandler::New method!",
                                        "|You should override the QxDocumentHandler::Open "
                                        "method!"}));
    handler->Lock();
    handler->Quit();
}

TEST_F(DocumentTest, VersionTexts)
{
    struct Case
    {
        bool isString;
        int32 number;
        const char* string;
        const char* text;
    };
    // A number is read as hundreds, tens and units: 123 gives 1.2.3, and 98 gives 0.9.8 with a
    // leading zero. A string is taken as it is. Both get a leading space, so the result can be
    // appended directly to a name.
    const Case cases[] = {
        {false, 123, nullptr, " v1.2.3"},
        {false, 100, nullptr, " v1.0.0"},
        {false, 98, nullptr, " v0.9.8"},
        {true, 0, "2.0 beta", " 2.0 beta"},
    };
    for (const Case& item : cases) {
        BMessage info;
        if (item.isString)
            info.AddString("Version", item.string);
        else
            info.AddInt32("Version", item.number);
        char text[64];
        qx_version_text(&info, text, sizeof(text));
        EXPECT_STREQ(text, item.text);
    }
    BMessage none;
    // Filled beforehand, so the check fails if a missing version leaves the buffer untouched
    // instead of emptying it.
    char text[64] = "x";
    qx_version_text(&none, text, sizeof(text));
    EXPECT_STREQ(text, "");
}

TEST_F(DocumentTest, RescaleArchiveScalesEveryFrame)
{
    font_height height;
    be_plain_font->GetHeight(&height);
    // Leading is left out. The design size in the archive has to be measured in the same way, or
    // the ratio of the two would be wrong.
    float current = height.ascent + height.descent;
    ASSERT_GT(current, 0);

    // Nests views two levels deep and adds one without a frame, so the tests can see that the
    // scaling recurses and copes with a view that has nothing to scale.
    auto make_archive = [](float designed) {
        BMessage archive;
        archive.AddRect("_frame", BRect(10, 20, 110, 220));
        archive.AddFloat("designfsize", designed);
        BMessage first;
        first.AddRect("_frame", BRect(0, 0, 50, 15));
        BMessage inner;
        inner.AddRect("_frame", BRect(5, 5, 9, 9));
        first.AddMessage("_views", &inner);
        BMessage second;
        second.AddString("_name", "no frame");
        archive.AddMessage("_views", &first);
        archive.AddMessage("_views", &second);
        return archive;
    };
    auto scaled = [](BRect r, float scale) {
        return BRect(scale * r.left + 0.5f, scale * r.top + 0.5f, scale * r.right + 0.5f,
                     scale * r.bottom + 0.5f);
    };

    BMessage same = make_archive(current);
    BMessage copy = same;
    // The archive is changed in place and the same pointer comes back. When the font has the
    // design's size nothing is touched: neither the 1.03 factor nor the added 0.5 is applied.
    EXPECT_EQ(QxWindow::RescaleArchive(&same, 0), &same);
    EXPECT_EQ(Flattened(same), Flattened(copy));

    // A font 20 % taller than the design's.
    BMessage taller = make_archive(current / 1.2f);
    QxWindow::RescaleArchive(&taller, 0);
    // The ratio of 1.2 times 1.03 gives 1.236, so the right edge of 110 becomes about 136.46. The
    // division is written out in full because float rounding may make it differ slightly from 1.2,
    // and the frames below are compared exactly.
    float scale = (current / (current / 1.2f)) * 1.03f;
    BRect frame;
    taller.FindRect("_frame", &frame);
    EXPECT_EQ(frame, scaled(BRect(10, 20, 110, 220), scale));
    EXPECT_NEAR(frame.right, 1.236f * 110 + 0.5f, 0.01f);
    BMessage first;
    ASSERT_EQ(taller.FindMessage("_views", 0, &first), B_OK);
    first.FindRect("_frame", &frame);
    EXPECT_EQ(frame, scaled(BRect(0, 0, 50, 15), scale));
    BMessage inner;
    ASSERT_EQ(first.FindMessage("_views", 0, &inner), B_OK);
    inner.FindRect("_frame", &frame);
    EXPECT_EQ(frame, scaled(BRect(5, 5, 9, 9), scale));
    BMessage second;
    ASSERT_EQ(taller.FindMessage("_views", 1, &second), B_OK);
    // A view without a frame must not be given one.
    EXPECT_FALSE(second.HasRect("_frame"));

    BMessage doubled = make_archive(current);
    // A scale other than 0 is used as it stands, without the font ratio or the 1.03 factor: 10
    // becomes 10 * 2 + 0.5 = 20.5, and 220 becomes 440.5.
    QxWindow::RescaleArchive(&doubled, 2);
    doubled.FindRect("_frame", &frame);
    EXPECT_EQ(frame, BRect(20.5f, 40.5f, 220.5f, 440.5f));
    EXPECT_EQ(QxWindow::RescaleArchive(nullptr, 0), nullptr);
}

// A document handler for the framework's tests: its documents hold one
// string ("text"), its windows a menu bar with the standard commands. It is
// named after its file, so two copies in one folder tell themselves apart.
// Each New and Open is logged (see TestAddOnLog.h); setting
// $TOVO_TEST_HANDLER_REFUSE makes Instantiate yield nothing.
#include <cstdlib>
#include <string>

#include <Entry.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <QxDocument.h>
#include <QxDocumentHandler.h>
#include <QxDocumentWindow.h>

#include "TestAddOnLog.h"

namespace {

class TestDocument : public QxDocument
{
public:
    TestDocument(QxDocumentHandler* handler, entry_ref* ref) : QxDocument(handler, ref) {}

    // Adds the text to what the base class writes, under the name that UnArchive reads.
    status_t Archive(BMessage* archive, bool deep) const override
    {
        QxDocument::Archive(archive, deep);
        archive->AddString("text", text.c_str());
        return B_OK;
    }

    int32 UnArchive(BMessage* archive) override
    {
        QxDocument::UnArchive(archive);
        // An archive without "text" gives an empty string, so old text doesn't survive.
        text = archive->GetString("text", "");
        return 0;
    }

    std::string text;
};

// The menu item takes ownership of the message; a shortcut of 0 means none.
BMenuItem* item(const char* label, uint32 what, char shortcut = 0)
{
    return new BMenuItem(label, new BMessage(what), shortcut);
}

class TestWindow : public QxDocumentWindow
{
public:
    explicit TestWindow(TestDocument* document)
        : QxDocumentWindow(BRect(60, 60, 459, 359), B_DOCUMENT_WINDOW, 0, document)
    {
        // A window's views may be changed only while it is locked.
        Lock();
        BMenuBar* bar = new BMenuBar(BRect(0, 0, 399, 19), "menubar");
        BMenu* file = new BMenu("File");
        file->AddItem(item("New", 'ANew', 'N'));
        file->AddItem(item("Open…", 'AOpe', 'O'));
        file->AddItem(item("Save", 'ASav', 'S'));
        file->AddItem(item("Save As…", 'ASvA'));
        file->AddSeparatorItem();
        file->AddItem(item("About…", B_ABOUT_REQUESTED));
        file->AddItem(item("Quit", 'AQui', 'Q'));
        bar->AddItem(file);
        AddChild(bar);
        Unlock();
    }
};

class TestHandler : public QxDocumentHandler
{
public:
    TestHandler(entry_ref* file, entry_ref* folder)
        : QxDocumentHandler("application/x-vnd.tovo-test-handler", file, folder)
    {
        BEntry entry(file);
        // Name gives null when the entry could not be set; the handler is then called "Test".
        m_name = entry.Name() ? entry.Name() : "Test";
        BMessage* info = Info();
        info->AddString("Name", m_name.c_str());
        info->AddString("MIMEType", "application/x-vnd.tovo-test-document");
        info->AddString("ShortName", "Test Note");
        info->AddString("DocumentFolder", "Notes");
        info->AddInt32("Version", 123);
        info->AddString("Copyright", "Copyright of the test makers");
        info->AddString("Author", "First Author");
        info->AddString("AuthorEMail", "first@example.org");
        // Adding under the same name again appends a value. Authors and addresses are paired by
        // position, so they must be added in the same order: index 1 is the second author with the
        // second address.
        info->AddString("Author", "Second Author");
        info->AddString("AuthorEMail", "second@example.org");
    }

    // The document gets its name before the log line and the window, since the log line contains
    // it.
    int32 New() override
    {
        TestDocument* document = new TestDocument(this, nullptr);
        document->SetName(UntitledText());
        test_add_on_log((m_name + " new " + document->Name()).c_str());
        show(document);
        return 0;
    }

    int32 Open(entry_ref* ref) override
    {
        // The document starts without a file and Load brings in the ref, so a failed load can be
        // told apart and reported.
        TestDocument* document = new TestDocument(this, nullptr);
        if (document->Load(ref) != 0) {
            test_add_on_log((m_name + " refused " + ref->name).c_str());
            // No window has been made for the document yet, so it is deleted here.
            delete document;
            return -1;
        }
        test_add_on_log((m_name + " open " + document->Name()).c_str());
        show(document);
        return 0;
    }

private:
    // Initialization is finished under the lock and before Show, so the window doesn't appear half
    // set up.
    void show(TestDocument* document)
    {
        TestWindow* window = new TestWindow(document);
        window->Lock();
        FinishWindowInitialization(window);
        window->Unlock();
        window->Show();
    }

    std::string m_name;
};

} // namespace

// C linkage keeps the exported name unmangled, so that it can be looked up as "Instantiate".
extern "C" QxDocumentHandler* Instantiate(entry_ref* file, entry_ref* folder)
{
    // The variable's presence counts, not its value, and it is read again on each call.
    if (getenv("TOVO_TEST_HANDLER_REFUSE"))
        return nullptr;
    return new TestHandler(file, folder);
}

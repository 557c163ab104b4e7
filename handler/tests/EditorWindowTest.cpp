// The editor window's commands, driven by messages, the platform's input
// hook and the answers to its menus, panels and alerts.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <Application.h>
#include <Bitmap.h>
#include <Entry.h>
#include <FilePanel.h>
#include <InterfaceDefs.h>
#include <Locker.h>
#include <Matter.h>
#include <Menu.h>
#include <MenuField.h>
#include <MenuItem.h>
#include <Message.h>
#include <QxApplication.h>
#include <QxDocumentWindow.h>
#include <Screen.h>
#include <TestInput.h>
#include <Transformer.h>
#include <TranslatorFormats.h>
#include <color/QxDDColorControl.h>
#include <host/QxBitmapView.h>
#include <host/QxDirectDrawer.h>

#include "EditorTestSupport.h"
#include "TovoDocumentHandler.h"
#include "auxiliary/ColorBackgroundWindow.h"
#include "auxiliary/NewImageBackgroundWindow.h"
#include "buttons/DDRenderedButton.h"
#include "canvas/DDTovoBitmapView.h"
#include "conversion/ImageConversion.h"
#include "conversion/ScaleBitmap.h"
#include "document/TovoDocument.h"
#include "window/TovoEditorWindow.h"
#include "window/WindowPlacement.h"

namespace fs = std::filesystem;

namespace {

using EditorWindowTest = EditorApplicationTest;

// The caller owns the returned bitmap and deletes it. Null means that the path gave no entry or
// that the conversion reported a code other than 0, so tests assert the result before they use it.
BBitmap* read_image(const std::string& path)
{
    entry_ref ref;
    BBitmap* bitmap = nullptr;
    if (get_ref_for_path(path.c_str(), &ref) != B_OK || ConvertFileToBBitmap(&ref, &bitmap) != 0)
        return nullptr;
    return bitmap;
}

// The bitmap must have 32 bits a pixel and (x, y) must lie inside it, since neither is checked
// here. The row is found through BytesPerRow, as a row may be longer than its pixels: with 800
// bytes a row, pixel (3, 3) starts at byte 3 * 800 + 3 * 4 = 2412.
uint32 pixel_at(BBitmap* bitmap, int32 x, int32 y)
{
    const uint8* row = static_cast<const uint8*>(bitmap->Bits()) + y * bitmap->BytesPerRow();
    return reinterpret_cast<const uint32*>(row)[x];
}

// Builds the message a drop or an open request brings: one ref for each path, in the order given,
// under the field name "refs". The tests choose what as B_SIMPLE_DATA or B_REFS_RECEIVED.
BMessage refs_message(uint32 what, const std::vector<std::string>& paths)
{
    BMessage message(what);
    for (const std::string& path : paths) {
        entry_ref ref;
        get_ref_for_path(path.c_str(), &ref);
        message.AddRef("refs", &ref);
    }
    return message;
}

// The formats menu of the window's export panel, once it exists.
BMenu* export_formats_menu()
{
    // Found by its title, so this gives null until the first export request has made the panel.
    // That makes the function fit to be polled in wait_until. The menu belongs to the panel:
    // callers must not delete it, and they lock the panel's window before they change its marks.
    BWindow* panel = find_window("Export Image");
    if (panel == nullptr)
        return nullptr;
    // The cast yields null both when there is no view of that name and when the view is no menu
    // field, so one test below covers both.
    auto* field = dynamic_cast<BMenuField*>(panel->FindView("FormatsMenu"));
    return field ? field->Menu() : nullptr;
}

// TEST_IMAGES comes from the build and has to be a string. The second path names a file that
// exists but cannot be converted, for the import that must fail.
const std::string kPicture = std::string(TEST_IMAGES) + "/picture.png";
const std::string kNotAPicture = std::string(TEST_IMAGES) + "/picture.txt";

} // namespace

TEST_F(EditorWindowTest, FileMenuOffersTheDocumentCommands)
{
    // The body runs on a thread of its own beside the application. A failed ASSERT inside it
    // returns from the lambda alone, so checks placed after RunApplication still run.
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        // Pressing "File" pops the menu up; "About" asks the handler.
        AnswerNextMenu("Export Image…");
        // The answer has to be queued before the press: a menu that opens with no label queued is
        // closed without a choice, and no panel would follow. The point lies on "File" in the menu
        // bar.
        ASSERT_EQ(BTestInput::MouseDown(window, BPoint(20, 8)), B_OK);
        BTestInput::MouseUp(window, BPoint(20, 8));
        // The panel is the last effect of the choice, so once it is recorded the menu that led to
        // it is recorded too and can be read without a further wait.
        ASSERT_TRUE(WaitForPanels(1));
        std::vector<std::vector<std::string>> menus = Menus();
        ASSERT_EQ(menus.size(), 1u);
        // Items of a submenu are recorded with the submenu's label and a slash before their own,
        // so "Default Image" inside "New" reads "New/Default Image". Answers use the same form.
        EXPECT_EQ(menus[0],
                  (std::vector<std::string>{"New/Default Image", "New/Plain Color…", "New/Image…",
                                            "Open…", "Save", "Save As…", "Import Image…",
                                            "Export Image…", "About", "Quit"}));
        // No path was queued, so this panel was cancelled and nothing is written. What it was
        // asked to show is recorded all the same.
        PanelSeen panel = Panels()[0];
        EXPECT_TRUE(panel.save);
        EXPECT_EQ(panel.title, "Export Image");
        EXPECT_EQ(panel.saveText, "Untitled-1.png");
        // Not the application's folder (the default picture's), which is
        // not the user's once installed: the pictures folder.
        EXPECT_EQ(panel.directory, At("Pictures"));

        AnswerNextMenu("New/Default Image");
        BTestInput::MouseDown(window, BPoint(20, 8));
        BTestInput::MouseUp(window, BPoint(20, 8));
        EXPECT_NE(WaitForEditorWindow("Untitled-2"), nullptr);
    });
}

// Ctrl+Shift+S saves under a new name, as the File menu says.
TEST_F(EditorWindowTest, ControlShiftSAsksWhereToSave)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(BTestInput::KeyDown(window, "S", B_CONTROL_KEY | B_SHIFT_KEY), B_OK);
        ASSERT_TRUE(WaitForPanels(1));
        PanelSeen panel = Panels()[0];
        EXPECT_TRUE(panel.save);
        // Saving a document and exporting an image both open a save panel, so the title is what
        // tells that the shortcut did not reach the export.
        EXPECT_NE(panel.title, "Export Image");
    });
}

// The Window menu reaches Preferences and the Add-ons window; the Help menu
// the help and the About box. The Add-ons window is made once; Escape puts it
// away and the menu brings it back.
TEST_F(EditorWindowTest, WindowAndHelpMenusReachPreferencesAddOnsAndAbout)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        // Places in the menu bar, in window coordinates. They depend on the widths of the labels
        // before them, so a renamed or added menu moves them.
        const BPoint windowMenu(148, 8), helpMenu(196, 8);
        // The first round makes the window, the second has to find the one that Escape hid.
        for (int32 round = 0; round < 2; round++) {
            AnswerNextMenu("Add-ons…");
            ASSERT_EQ(BTestInput::MouseDown(window, windowMenu), B_OK);
            BTestInput::MouseUp(window, windowMenu);
            BWindow* addOns = nullptr;
            // Finding the window is not enough. In the second round it already exists from the
            // first one, still hidden, and a key sent to it then would come too early.
            ASSERT_TRUE(wait_until([&] {
                addOns = find_window("Add-ons");
                return addOns != nullptr && !addOns->IsHidden();
            })) << round;
            // A second window made instead of the old one shown again would give 2 here in the
            // second round.
            EXPECT_EQ(count_windows("Add-ons"), 1);
            ASSERT_EQ(BTestInput::KeyDown(addOns, std::string(1, char(B_ESCAPE)).c_str()), B_OK);
            ASSERT_TRUE(wait_until([&] { return addOns->IsHidden(); }));
        }
        AnswerNextMenu("Tovo Help…");
        ASSERT_EQ(BTestInput::MouseDown(window, helpMenu), B_OK);
        BTestInput::MouseUp(window, helpMenu);
        // Two rounds of the Window menu and one of the Help menu make three records, so index 0 is
        // the first Window menu and index 2 the Help menu.
        ASSERT_TRUE(wait_until([&] { return Menus().size() >= 3; }));
        std::vector<std::vector<std::string>> menus = Menus();
        EXPECT_EQ(menus[0], (std::vector<std::string>{"Preferences…", "Add-ons…"}));
        EXPECT_EQ(menus[2], (std::vector<std::string>{"Tovo Help…", "About Tovo…"}));
    });
}

// The preferences window opens beside the editor window, as the other
// auxiliary windows do, not over the canvas; Escape closes it.
TEST_F(EditorWindowTest, PreferencesOpenBesideTheEditorWindow)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        window->PostMessage(QX_DOCUMENT_PREFERENCES);
        BWindow* preferences = nullptr;
        ASSERT_TRUE(
            wait_until([&] { return (preferences = find_window("Preferences")) != nullptr; }));
        // Lets the new window work through what has been sent to it so far, so that the frame read
        // below is the one it settled on.
        sync_looper(BMessenger(preferences));
        BRect screen = BScreen().Frame();
        BRect frame = preferences->Frame();
        BRect owner = window->Frame();
        // Two places are allowed: to the right of the owner with a gap of 9, or ending left of the
        // owner's tool panel. Half a pixel is allowed for rounding. With owner.right at 800 the
        // first place means frame.left is at least 808.5.
        EXPECT_TRUE(frame.left >= owner.right + 9 - 0.5f ||
                    frame.right <= owner.right - TOVO_TOOL_PANEL_WIDTH + 0.5f)
            << frame.left << " " << owner.right;
        // The default window leaves the screen room on its right.
        if (owner.right + 9 + frame.Width() <= screen.right) {
            EXPECT_FALSE(frame.Intersects(owner));
        }
        // The window's top edge lies 44 below the owner's, whichever of the two sides it took.
        EXPECT_NEAR(frame.top, owner.top + 44, 0.5f);
        ASSERT_EQ(BTestInput::KeyDown(preferences, std::string(1, char(B_ESCAPE)).c_str()), B_OK);
        // Here Escape must make the window go away altogether, unlike the Add-ons window, which is
        // merely hidden. The preferences pointer must not be used after this.
        ASSERT_TRUE(wait_until([&] { return find_window("Preferences") == nullptr; }));
    });
}

TEST_F(EditorWindowTest, ExportWritesTheShownImageInTheChosenFormat)
{
    // The folder is made before the application runs, as the exports below name it as their
    // target.
    fs::create_directories(At("out"));
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        // The first export makes the panel; the user cancels it.
        window->PostMessage(TOVO_EXPORT);
        // With no path queued the panel is cancelled at once, but it stays in existence, and its
        // menus can be set before the export that counts.
        ASSERT_TRUE(WaitForPanels(1));
        BMenu* formats = nullptr;
        ASSERT_TRUE(wait_until([&] { return (formats = export_formats_menu()) != nullptr; }));
        BMenuItem* bmp = nullptr;
        // ItemAt gives null past the last item, which ends the loop. Each item carries its format
        // code as the int32 "type" of its message, hence the cast of the platform's constant for
        // the comparison.
        for (int32 index = 0; BMenuItem* item = formats->ItemAt(index); index++) {
            if (item->Message()->GetInt32("type", 0) == int32(B_BMP_FORMAT))
                bmp = item;
        }
        ASSERT_NE(bmp, nullptr);
        // The panel has a thread of its own, so its views are touched under its window's lock. The
        // lock has to be given back before the next export request, which needs the panel.
        ASSERT_TRUE(find_window("Export Image")->Lock());
        bmp->SetMarked(true);
        // The image shown, as it is (the full-size export has a test of its
        // own).
        auto* sizes = dynamic_cast<BMenuField*>(find_window("Export Image")->FindView("SizeMenu"));
        ASSERT_NE(sizes, nullptr);
        sizes->Menu()->ItemAt(1)->SetMarked(true);
        find_window("Export Image")->Unlock();

        // The name is given without an extension. The export adds that of the marked format, so
        // the file to wait for is picture.bmp.
        AnswerNextPanel({At("out/picture")});
        window->PostMessage(TOVO_EXPORT);
        ASSERT_TRUE(wait_until([&] { return fs::exists(At("out/picture.bmp")); }));
        // A file exists from the moment it is created, which may be before it is complete. The
        // sync lets the window finish the request before the format is checked and the file is
        // read.
        sync_looper(BMessenger(window));
        EXPECT_EQ(window->ExportFormat(), uint32(B_BMP_FORMAT));
        BBitmap* written = read_image(At("out/picture.bmp"));
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->Bounds(), window->CanvasBitmap()->Bounds());
        // BMP stores pixels without loss, so one pixel can be compared for equality. A format such
        // as JPEG would not allow this.
        EXPECT_EQ(pixel_at(written, 10, 10), pixel_at(window->CanvasBitmap(), 10, 10));
        delete written;

        // A name with an extension is kept as it is; the file is replaced.
        BMessage place(TOVO_EXPORT_TO);
        entry_ref folder;
        ASSERT_EQ(get_ref_for_path(At("out").c_str(), &folder), B_OK);
        // Directory and name are the two fields in which a file panel reports the place chosen for
        // saving. Sending them directly runs the export without a panel.
        place.AddRef("directory", &folder);
        place.AddString("name", "again.image");
        window->PostMessage(&place);
        sync_looper(BMessenger(window));
        EXPECT_TRUE(fs::exists(At("out/again.image")));
    });
    // Read after the run has ended, so an alert raised late in the body counts as well.
    EXPECT_TRUE(AlertTexts().empty());
}

TEST_F(EditorWindowTest, ExportFailuresAreReported)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        // This request merely brings the panel into being, as the marked format is looked up in
        // its menu. The panel itself is cancelled, since no path is queued.
        window->PostMessage(TOVO_EXPORT);
        ASSERT_TRUE(WaitForPanels(1));
        BMenu* formats = nullptr;
        ASSERT_TRUE(wait_until([&] { return (formats = export_formats_menu()) != nullptr; }));

        // No format marked.
        ASSERT_TRUE(find_window("Export Image")->Lock());
        // FindMarked gives null when nothing is marked, which is the state wanted here anyway.
        if (BMenuItem* marked = formats->FindMarked())
            marked->SetMarked(false);
        find_window("Export Image")->Unlock();
        BMessage place(TOVO_EXPORT_TO);
        entry_ref folder;
        ASSERT_EQ(get_ref_for_path(At("app").c_str(), &folder), B_OK);
        place.AddRef("directory", &folder);
        place.AddString("name", "picture.png");
        window->PostMessage(&place);
        // Waits for the first alert before the format is marked again. Otherwise the request could
        // be handled with the new mark and would not fail in this way.
        EXPECT_TRUE(WaitForAlert("Select an image format before save!"));

        // A folder that cannot take the file.
        ASSERT_TRUE(find_window("Export Image")->Lock());
        formats->ItemAt(0)->SetMarked(true);
        find_window("Export Image")->Unlock();
        // A directory that already bears the file's name makes the creation fail for every user.
        // Taking away write permission would not stop a test run as root.
        fs::create_directories(At("app/taken.png"));
        BMessage taken(TOVO_EXPORT_TO);
        taken.AddRef("directory", &folder);
        taken.AddString("name", "taken.png");
        window->PostMessage(&taken);
        // This failure raises two alerts, one for the file and one for the translation. Waiting
        // for the second makes sure that both are recorded.
        EXPECT_TRUE(WaitForAlert("Error during translating the bitmap to image file!"));
        // Without a place nothing happens.
        window->PostMessage(TOVO_EXPORT_TO);
        // The empty request must have been handled before the body ends, or the count of alerts
        // below would say nothing about it.
        sync_looper(BMessenger(window));
    });
    std::vector<std::string> texts = AlertTexts();
    // One alert for the missing format and two for the folder in the way. A fourth would mean that
    // the request without a place was not ignored.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Select an image format before save!");
    EXPECT_EQ(texts[1], "Image file creation error.");
    EXPECT_EQ(texts[2], "Error during translating the bitmap to image file!");
}

TEST_F(EditorWindowTest, ImportAndDropReplaceThePicture)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        TovoDocument* document = window->GetTovoDocument();
        // A copy of the test's own to compare sizes with. It is independent of the document's
        // bitmaps and is deleted at the end of the body.
        BBitmap* picture = read_image(kPicture);
        ASSERT_NE(picture, nullptr);

        AnswerNextPanel({kPicture});
        window->PostMessage(TOVO_IMPORT);
        ASSERT_TRUE(WaitForPanels(1));
        EXPECT_EQ(Panels()[0].title, "Import Image");
        EXPECT_FALSE(Panels()[0].save);
        // The import is carried out on the processing looper, so each look syncs with it first.
        // The null check comes before the comparison because a std::string must not be compared
        // with a null char pointer.
        ASSERT_TRUE(wait_until([&] {
            SyncProcessing(window);
            return document->ImagePath().Path() != nullptr &&
                   kPicture == document->ImagePath().Path();
        }));
        EXPECT_TRUE(document->IsDirty());
        EXPECT_EQ(document->GetOriginalBitmap()->Bounds(), picture->Bounds());
        // Compares pointers, not contents: the canvas shows the document's working bitmap itself.
        // A canvas left on the replaced bitmap would fail here.
        EXPECT_EQ(window->CanvasBitmap(), document->GetWorkingBitmap());
        EXPECT_EQ(window->CanvasBitmap()->Bounds(), picture->Bounds());
        ASSERT_NE(document->GetMatter(), nullptr);
        // Bounds include their last pixel, so Width() is one less than the number of pixels. A
        // picture 200 pixels wide has the bounds 0 to 199 and the width 199, hence the 1 added.
        EXPECT_EQ(document->GetMatter()->ImageIntegerWidth(), int32(picture->Bounds().Width()) + 1);

        // Something that is no picture leaves the picture as it is.
        BBitmap* before = document->GetWorkingBitmap();
        // B_SIMPLE_DATA is what a drag from a file manager delivers.
        BMessage drop = refs_message(B_SIMPLE_DATA, {kNotAPicture});
        window->PostMessage(&drop);
        EXPECT_TRUE(WaitForAlert("Cannot convert the file to bitmap!"));
        SyncProcessing(window);
        // The same pointer as before means that the failed import did not even swap in an equal
        // copy. The sync above gives a wrong replacement the time to happen first.
        EXPECT_EQ(document->GetWorkingBitmap(), before);

        // A dropped picture is imported like one chosen in the panel.
        BMessage refs = refs_message(B_REFS_RECEIVED, {At("app/Transformations/Default Image")});
        // The second way in: B_REFS_RECEIVED is the platform's message for files to open.
        // PostMessage copies the message, so a local one will do.
        window->PostMessage(&refs);
        ASSERT_TRUE(wait_until([&] {
            SyncProcessing(window);
            return At("app/Transformations/Default Image") == document->ImagePath().Path();
        }));
        // The two pictures differ in size, so different bounds show that the pixels were replaced
        // and not the path alone.
        EXPECT_NE(document->GetOriginalBitmap()->Bounds(), picture->Bounds());
        delete picture;
    });
}

TEST_F(EditorWindowTest, DroppedDocumentsOpenInTheirOwnWindow)
{
    // The panel is answered with "kept", without an extension, and saving adds ".tovo". This is
    // therefore the path to wait for and to drop.
    std::string saved = At("documents/kept.tovo");
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        fs::create_directories(At("documents"));
        AnswerNextPanel({At("documents/kept")});
        window->PostMessage(QX_DOCUMENT_SAVE_AS);
        ASSERT_TRUE(wait_until([&] { return fs::exists(saved); }));
        // The file's existence does not mean that the save is over. The sync lets it finish before
        // the same file is dropped on the window.
        SyncProcessing(window);
        BMessage drop = refs_message(B_SIMPLE_DATA, {saved});
        window->PostMessage(&drop);
        EXPECT_NE(WaitForEditorWindow("kept.tovo"), nullptr);
    });
}

TEST_F(EditorWindowTest, ClosingAChangedDocumentAsksFirst)
{
    bool quitByItself = RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        // An unchanged document has nothing to ask about, so it is marked as changed without an
        // edit.
        window->GetTovoDocument()->MakeDirty(true);
        // "Cancel" keeps the window.
        AnswerNextAlert(1);
        // The queued answer is the index of a button, in the order checked at the end of this
        // test: 0 is "Discard", 1 is "Cancel" and 2 is "Save". It has to be queued before the
        // close, because an unanswered alert takes button 0, which would discard the document.
        BTestInput::CloseWindow(window);
        ASSERT_TRUE(wait_until([&] { return !Alerts().empty(); }));
        // The alert is recorded before the window has acted on the answer. After the sync a window
        // that closed wrongly would have had its chance to go.
        sync_looper(BMessenger(window));
        EXPECT_NE(find_window("Untitled-1"), nullptr);
        // "Discard" closes it, and with it the application.
        AnswerNextAlert(0);
        BTestInput::CloseWindow(window);
        // The body stays until the application has ended through the closed window, so that the
        // run's result below tells of that and not of an end brought about by the test.
        WaitForQuit();
    });
    EXPECT_TRUE(quitByItself);
    std::vector<AlertSeen> alerts = Alerts();
    ASSERT_GE(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].title, "Really Quit?");
    EXPECT_EQ(alerts[0].text, "Tovo Transformation has changed. Save changes to \"Untitled-1\"?\n");
    EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Discard", "Cancel", "Save"}));
}

TEST_F(EditorWindowTest, HelpShowsTheStyledHelpText)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        window->PostMessage(TOVO_HELP);
        ASSERT_TRUE(wait_until([&] { return !Alerts().empty(); }));
    });
    std::vector<AlertSeen> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "help");
    EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"OK"});
    // The text is compared whole, with its tabs and line breaks, so an edit of the help text has
    // to be repeated here. The styles are not part of the record.
    EXPECT_EQ(alerts[0].text,
              "Tovo Help\n\nScroll Image \t\t\tControl + left drag\nScale Image\t\t\tAlt + "
              "left drag\nZoom View\t\t\tCtrl + wheel, View menu\nSelect Rubber/Clay Tool\tclick on tool button\nOpen Tool "
              "Editor\t\t\tclick on editor button\nMove Light Source\t\tShift + drag on "
              "image\n\nYou can import and export more image file types by installing "
              "additional image formats.\n");
}

TEST_F(EditorWindowTest, PlainColourWindowMakesANewDocument)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        window->PostMessage(TOVO_PLAIN_COLOR);
        ASSERT_TRUE(wait_until([&] { return find_window("New Image") != nullptr; }));
        // A second request brings the same window forward.
        window->PostMessage(TOVO_PLAIN_COLOR);
        // The second request has to be handled before the windows are counted, or a duplicate
        // could appear after the count.
        sync_looper(BMessenger(window));
        EXPECT_EQ(count_windows("New Image"), 1);
        BWindow* newImage = find_window("New Image");
        // OK is sent with nothing typed or picked, so the document takes the window's initial
        // values: 200 by 200 pixels, which gives the bounds 0 to 199, and the initial colour.
        newImage->PostMessage(TOVO_AUXILIARY_OK);
        TovoEditorWindow* plain = WaitForEditorWindow("Untitled-2");
        ASSERT_NE(plain, nullptr);
        BBitmap* source = plain->GetTovoDocument()->GetOriginalBitmap();
        EXPECT_EQ(source->Bounds(), BRect(0, 0, 199, 199));
        EXPECT_EQ(pixel_at(source, 0, 0), 0xFFE6D898u);
        EXPECT_EQ(count_windows("New Image"), 0);
    });
}

TEST(NewImageBackgroundWindow, SidesAreNumbersWithinLimits)
{
    // ImageSide reads leading digits and keeps the result between 1 and 4096. So "12px" gives 12,
    // "abc", the empty text and null give 1, "-7" is raised to 1, and "5000" is lowered to 4096.
    // The last number does not fit an int32 and still has to end at 4096 instead of wrapping
    // round.
    const struct
    {
        const char* text;
        int32 side;
    } cases[] = {{"200", 200}, {"5000", 4096},          {"abc", 1},   {"0", 1},
                 {"-7", 1},    {"4096", 4096},          {"12px", 12}, {"", 1},
                 {nullptr, 1}, {"99999999999999", 4096}};
    for (const auto& c : cases) {
        // Names the case in a failure message. The null case gets a text in its place, as there is
        // none to print.
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(NewImageBackgroundWindow::ImageSide(c.text), c.side);
    }
}

TEST_F(EditorWindowTest, BackgroundColourFillsThePictureAndStaysOpen)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        window->PostMessage(TOVO_OPEN_COLOR_WINDOW);
        ASSERT_TRUE(wait_until([&] { return find_window("Set Background Color") != nullptr; }));
        window->PostMessage(TOVO_OPEN_COLOR_WINDOW);
        // As with the new-image window, the second request must be done with before the count
        // means anything.
        sync_looper(BMessenger(window));
        EXPECT_EQ(count_windows("Set Background Color"), 1);
        BWindow* colour = find_window("Set Background Color");
        colour->PostMessage(TOVO_AUXILIARY_OK);
        TovoDocument* document = window->GetTovoDocument();
        // OK is answered by the colour window and the fill is done on the processing looper, so
        // the pixel is polled, with a sync before each look. The expected colour is the one the
        // window starts with, as nothing was picked.
        ASSERT_TRUE(wait_until([&] {
            SyncProcessing(window);
            return pixel_at(document->GetOriginalBitmap(), 3, 3) == 0xFFE6D898u;
        }));
        // The fill may have begun just as the last look was taken.
        SyncProcessing(window);
        // The rubber layer is on: the shown picture is the filled one.
        EXPECT_EQ(pixel_at(window->CanvasBitmap(), 5, 7), 0xFFE6D898u);
        // OK applies the colour and leaves the window open, while OK in the new-image window
        // closes it.
        EXPECT_NE(find_window("Set Background Color"), nullptr);
    });
}

// The background-colour window names its swatches, has Cancel, and closes
// with Escape.
TEST_F(EditorWindowTest, BackgroundColourWindowHasCancelEscapeAndClearLabels)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        // Round 0 closes the window with its Cancel button and round 1 with Escape. The second
        // round also shows that the window can be opened again after a cancel.
        for (int32 closing = 0; closing < 2; closing++) {
            window->PostMessage(TOVO_OPEN_COLOR_WINDOW);
            BWindow* colour = nullptr;
            ASSERT_TRUE(wait_until([&] { return (colour = find_window("Set Background Color")); }));
            // The window can be found by its title before it is ready for input, so this wait
            // comes before the click or key.
            ASSERT_EQ(BTestInput::WaitForWindow(colour), B_OK);
            colour->Lock();
            // The controls are direct drawers inside this one view and not views themselves, so
            // FindView reaches the host and FindDirectDrawer the control. The casts to char* are
            // there because that call is given a string literal where it takes a plain char
            // pointer.
            auto* host = dynamic_cast<QxBitmapView*>(colour->FindView("background"));
            ASSERT_NE(host, nullptr);
            auto* control = dynamic_cast<QxDDColorControl*>(host->FindDirectDrawer((char*)"color"));
            ASSERT_NE(control, nullptr);
            EXPECT_STREQ(control->Label(), "Current colour");
            QxDirectDrawer* cancel = host->FindDirectDrawer((char*)"Cancel-button");
            ASSERT_NE(cancel, nullptr);
            // The frame is copied while the window is locked. The drawer itself is not touched
            // after the unlock.
            BRect cancelFrame = cancel->Frame();
            colour->Unlock();
            if (closing == 0) {
                BPoint middle((cancelFrame.left + cancelFrame.right) / 2,
                              (cancelFrame.top + cancelFrame.bottom) / 2);
                ASSERT_EQ(BTestInput::MouseDown(colour, middle), B_OK);
                ASSERT_EQ(BTestInput::MouseUp(colour, middle), B_OK);
            } else {
                ASSERT_EQ(BTestInput::KeyDown(colour, std::string(1, char(B_ESCAPE)).c_str()),
                          B_OK);
            }
            // The window must be gone and not just hidden, as the next round looks it up by its
            // title and would otherwise pick up the old one. The round's number is printed on
            // failure.
            ASSERT_TRUE(wait_until([&] { return find_window("Set Background Color") == nullptr; }))
                << closing;
        }
    });
}

TEST_F(EditorWindowTest, ToolSelectionSwitchesTheLayersAndTheEditor)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        TovoDocument* document = window->GetTovoDocument();
        Matter* matter = document->GetMatter();
        ASSERT_NE(matter, nullptr);
        // The starting state: the rubber tool is selected, its layer is on, and the light's setter
        // is hidden because it serves the clay layer.
        EXPECT_TRUE(matter->IsRubberEnabled());
        EXPECT_TRUE(window->HostView()->FindDirectDrawer("illumination setter")->IsHidden());

        // Ellipsoid: a clay tool with an editor, selected and its editor
        // opened in one step.
        BMessage select(TOVO_SELECT_TOOL);
        // The index counts in the window's sorted list of tools, where 0 is the rubber tool, 1
        // "Ellipsoid" and 2 "Scalene". The state asks for the tool's editor to be open.
        select.AddInt32("index", 1);
        select.AddBool("state", true);
        select.AddPoint("clickpoint", BPoint(300, 300));
        window->PostMessage(&select);
        ASSERT_TRUE(wait_until([&] { return window->IsToolEditorOpen(); }));
        // The editor may count as open while the window is still busy with the selection. The sync
        // lets it finish before layers and drawers are checked.
        sync_looper(BMessenger(window));
        EXPECT_EQ(window->SelectedTool(), 1);
        // The clay tool hides the rubber no longer.
        EXPECT_TRUE(matter->IsRubberEnabled());
        EXPECT_TRUE(matter->IsClayEnabled());
        EXPECT_FALSE(window->HostView()->FindDirectDrawer("illumination setter")->IsHidden());
        BWindow* editor = find_window("Ellipsoid");
        ASSERT_NE(editor, nullptr);
        // Beside the editor window, or where the screen has no room for
        // that, clear of its tool panel; kept on the screen.
        BRect screen = BScreen().Frame();
        BRect frame = editor->Frame();
        BRect owner = window->Frame();
        // The same rule of two places as for the preferences window: 9 to the right of the owner,
        // or left of its tool panel, within half a pixel.
        EXPECT_TRUE(frame.left >= owner.right + 9 - 0.5f ||
                    frame.right <= owner.right - TOVO_TOOL_PANEL_WIDTH + 0.5f);
        EXPECT_LE(frame.right, screen.right + 0.5f);
        EXPECT_GE(frame.top, screen.top - 0.5f);
        // A Close button under the editor, and Escape, close it.
        editor->Lock();
        EXPECT_NE(editor->FindView("close"), nullptr);
        editor->Unlock();
        ASSERT_EQ(BTestInput::KeyDown(editor, std::string(1, char(B_ESCAPE)).c_str()), B_OK);
        ASSERT_TRUE(wait_until([&] { return !window->IsToolEditorOpen(); }));
        // The same message can be sent again, since PostMessage takes a copy. The editor is
        // reopened so that the switch to the rubber tool has one to close.
        window->PostMessage(&select);
        ASSERT_TRUE(wait_until([&] { return window->IsToolEditorOpen(); }));
        sync_looper(BMessenger(window));

        // Back to the rubber tool: the editor closes, the light editor hides.
        BMessage rubber(TOVO_SELECT_TOOL);
        // No state is added this time, so the tool is selected without opening an editor.
        rubber.AddInt32("index", 0);
        window->PostMessage(&rubber);
        ASSERT_TRUE(wait_until([&] { return !window->IsToolEditorOpen(); }));
        sync_looper(BMessenger(window));
        EXPECT_TRUE(matter->IsRubberEnabled());
        EXPECT_TRUE(window->HostView()->FindDirectDrawer("illumination setter")->IsHidden());
        // The document works with the very object in the window's list, so the pointers are equal.
        // The list is sorted, and its first entry is the rubber tool.
        EXPECT_EQ(document->ActiveTransformer(), window->SortedTools()->ItemAt(0));
    });
}

TEST_F(EditorWindowTest, ClosedToolEditorTurnsItsKnobBack)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        // The user presses the editor knob of "Scalene", the third button.
        std::vector<DDRenderedButton*> buttons;
        ASSERT_TRUE(window->Lock());
        // The host holds other drawers as well, so the cast picks out the buttons. They come in
        // the order of the tools, which makes a button's place in this vector the index of its
        // tool. DirectDrawerAt gives null past the end.
        for (int32 index = 0; QxDirectDrawer* drawer = window->HostView()->DirectDrawerAt(index);
             index++) {
            if (auto* button = dynamic_cast<DDRenderedButton*>(drawer))
                buttons.push_back(button);
        }
        window->Unlock();
        // One button for each tool. A tool added to the test's folder changes this number and may
        // move "Scalene" away from index 2.
        ASSERT_EQ(buttons.size(), 3u);
        BRect third = buttons[2]->Frame();
        // The knob fills a square at the button's right end, as wide as the button is high, and
        // this is its centre. For a button with right edge 180, top 100 and height 24 the point is
        // (168, 112).
        BPoint knob(third.right - third.Height() / 2, third.top + third.Height() / 2);
        BTestInput::MouseDown(window, knob);
        BTestInput::MouseUp(window, knob);
        ASSERT_TRUE(wait_until([&] { return window->IsToolEditorOpen(); }));
        sync_looper(BMessenger(window));
        EXPECT_EQ(window->SelectedTool(), 2);
        // The state tells both selection and editor: 129 while the editor of the selected tool is
        // open, 1 once that editor has closed, and 0 for a tool that is not selected.
        EXPECT_EQ(buttons[2]->KnobState(), 129);
        EXPECT_EQ(buttons[0]->KnobState(), 0);
        BWindow* editor = find_window("Scalene");
        ASSERT_NE(editor, nullptr);
        // The selection may still have work on the processing looper. It is finished first, so
        // that the close is the one thing left to change the knob.
        SyncProcessing(window);
        // Closed with its own close box: the window hears of it within about
        // half a second and the knob shows the editor closed again.
        BTestInput::CloseWindow(editor);
        // The button belongs to the window's thread, so each look takes the window's lock. A
        // failed lock counts as not yet and the look is repeated.
        EXPECT_TRUE(wait_until([&] {
            if (!window->Lock())
                return false;
            uint8 state = buttons[2]->KnobState();
            window->Unlock();
            return state == 1;
        }));
        EXPECT_FALSE(window->IsToolEditorOpen());
    });
}

// Revert in the tool editor while a stroke holds the document's lock: the
// tool keeps its shape until the stroke ends, then takes back the one it
// had when its editor opened.
TEST_F(EditorWindowTest, ToolEditorRevertWaitsForTheStroke)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        auto* tool = static_cast<Transformer*>(window->SortedTools()->ItemAt(2));
        ASSERT_NE(tool, nullptr);
        // Flattens the tool's whole archive to bytes, so two states can be compared without
        // knowing the parameters. It reads the tool itself, not the editor, and so shows when a
        // revert really arrives.
        auto archived = [&] {
            BMessage archive;
            tool->Archive(&archive, true);
            std::vector<char> bytes((size_t)archive.FlattenedSize());
            archive.Flatten(bytes.data(), (ssize_t)bytes.size());
            return bytes;
        };
        // Taken before the editor opens, this is the state that Revert has to bring back.
        const std::vector<char> opened = archived();
        BMessage select(TOVO_SELECT_TOOL);
        select.AddInt32("index", 2);
        select.AddBool("state", true);
        select.AddPoint("clickpoint", BPoint(300, 300));
        window->PostMessage(&select);
        ASSERT_TRUE(wait_until([&] { return window->IsToolEditorOpen(); }));
        BWindow* editor = find_window("Scalene");
        ASSERT_NE(editor, nullptr);
        // An edit made since (the tool's own parameter set, moved).
        BMessage edited;
        // The tool is changed through its own archive: store it, move one vertex, load it again.
        // ReplacePoint works on a field that is already there, so a renamed parameter would leave
        // the tool as it was, and the check below would catch that.
        tool->Archive(&edited, true);
        edited.ReplacePoint("vertex_1", BPoint(25, 14));
        ASSERT_EQ(tool->UnArchive(&edited), 0);
        const std::vector<char> before = archived();
        // Guards the test itself: if the edit had changed nothing, the checks for "unchanged" and
        // for "reverted" would both pass without proving anything.
        ASSERT_TRUE(before != opened);

        BLocker* lock = window->GetTovoDocument()->DocumentLock();
        // The test plays the stroke by holding the lock that a stroke holds. No stroke is drawn.
        ASSERT_TRUE(lock->Lock());
        editor->PostMessage(TOVO_EDITOR_REVERT);
        // The editor has dealt with the request by now, while the lock is still held, so a revert
        // that ignored the lock would show in the next check.
        sync_looper(BMessenger(editor));
        EXPECT_TRUE(archived() == before) << "the tool changed under the stroke";
        lock->Unlock();
        // The revert comes some time after the lock is released, so it is polled. The target is
        // the state at opening, not the one just before the request.
        EXPECT_TRUE(wait_until([&] { return archived() == opened; }));
    });
}

// Export renders at the picture's own size whatever the working size; the
// panel's "Size:" choice keeps the working image for those who want it.
TEST_F(EditorWindowTest, ExportIsAtThePicturesOwnSizeUnlessWorkingSizeIsChosen)
{
    fs::create_directories(At("out"));
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        TovoDocument* document = window->GetTovoDocument();
        // A copy of the bounds, taken before the working size changes, so it stays good as the
        // measure for the full export.
        const BRect picture = document->GetOriginalBitmap()->Bounds();
        // Work at half the size, as the scale gesture leaves it.
        BBitmap* half = WorkAtHalfSize(window);
        ASSERT_NE(half, nullptr);

        // No format was chosen and no extension typed, so the file gets the initial format's
        // extension, .png.
        AnswerNextPanel({At("out/full")});
        window->PostMessage(TOVO_EXPORT);
        ASSERT_TRUE(wait_until([&] { return fs::exists(At("out/full.png")); }));
        BBitmap* full = read_image(At("out/full.png"));
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(full->Bounds(), picture);
        delete full;

        BWindow* panel = find_window("Export Image");
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->Lock());
        auto* sizes = dynamic_cast<BMenuField*>(panel->FindView("SizeMenu"));
        ASSERT_NE(sizes, nullptr);
        ASSERT_EQ(sizes->Menu()->CountItems(), 2);
        // Full size is the choice marked from the start, which is why the first export above
        // needed no setting.
        EXPECT_STREQ(sizes->Menu()->FindMarked()->Label(), "Full size");
        // Marking the second item takes the mark from the first, as the menu keeps a single
        // choice. FindMarked on the next line relies on that.
        sizes->Menu()->ItemAt(1)->SetMarked(true);
        EXPECT_STREQ(sizes->Menu()->FindMarked()->Label(), "Working size");
        panel->Unlock();
        AnswerNextPanel({At("out/working")});
        window->PostMessage(TOVO_EXPORT);
        ASSERT_TRUE(wait_until([&] { return fs::exists(At("out/working.png")); }));
        BBitmap* working = read_image(At("out/working.png"));
        ASSERT_NE(working, nullptr);
        // The expected size is that of the half-size bitmap itself, so no rounding of odd sides
        // has to be repeated here.
        EXPECT_EQ(working->Bounds(), half->Bounds());
        delete working;
    });
    EXPECT_TRUE(AlertTexts().empty());
}

// Panels start in the folder of the document's file or picture, else where
// the last choice in any panel was made, else in the pictures folder; a
// panel opens again where it was used.
TEST_F(EditorWindowTest, PanelsStartBesideTheFileElseWhereTheLastChoiceWas)
{
    fs::create_directories(At("out"));
    fs::create_directories(At("photos"));
    // The picture is copied to a folder that no panel has used, so a panel that starts there can
    // have got it from the picture's path alone.
    fs::copy_file(kPicture, At("photos/holiday.png"));
    RunApplication([&](QxApplication* application) {
        TovoEditorWindow* first = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(first, nullptr);
        AnswerNextPanel({At("out/first")});
        first->PostMessage(TOVO_EXPORT);
        ASSERT_TRUE(wait_until([&] { return fs::exists(At("out/first.png")); }));
        // An untitled document has no folder of its own and no choice had been made when this
        // panel opened, so the pictures folder is left.
        EXPECT_EQ(Panels().back().directory, At("Pictures"));
        // The same panel again: where it was used.
        first->PostMessage(TOVO_EXPORT);
        // No path is queued for this and the later panels, so they are cancelled. They are still
        // counted and recorded, and a cancelled panel does not change the last choice.
        ASSERT_TRUE(WaitForPanels(2));
        EXPECT_EQ(Panels().back().directory, At("out"));

        // A new untitled window: where the last choice was made.
        BMessage fresh('ANew');
        first->PostMessage(&fresh);
        TovoEditorWindow* second = WaitForEditorWindow("Untitled-2");
        ASSERT_NE(second, nullptr);
        second->PostMessage(TOVO_EXPORT);
        ASSERT_TRUE(WaitForPanels(3));
        // The new window has a panel of its own that was not used before, so the folder can come
        // only from the choice made in the first window.
        EXPECT_EQ(Panels().back().directory, At("out"));

        // A window on a picture: beside the picture, and titled after it.
        entry_ref photo;
        ASSERT_EQ(get_ref_for_path(At("photos/holiday.png").c_str(), &photo), B_OK);
        // Starts with a value that is not success, so an Open that did not run cannot pass the
        // check.
        int32 opened = -1;
        RunInLooper([&] { opened = Handler(application)->Open(&photo); });
        ASSERT_EQ(opened, 0);
        TovoEditorWindow* third = WaitForEditorWindow("holiday.png");
        ASSERT_NE(third, nullptr);
        third->PostMessage(TOVO_EXPORT);
        ASSERT_TRUE(WaitForPanels(4));
        // The picture's folder goes before the last choice, which was "out".
        EXPECT_EQ(Panels().back().directory, At("photos"));
        // Export suggests a picture file, Save a document: never the
        // picture's own name.
        EXPECT_EQ(Panels().back().saveText, "holiday.png");
        third->PostMessage('ASvA');
        ASSERT_TRUE(WaitForPanels(5));
        // The document has not been saved yet, so its picture decides the folder here too. The
        // suggested name keeps "holiday" and changes the extension.
        EXPECT_EQ(Panels().back().directory, At("photos"));
        EXPECT_EQ(Panels().back().saveText, "holiday.tovo");
    });
}

// The format follows a typed extension, and the formats menu follows it.
TEST_F(EditorWindowTest, TheTypedExtensionChoosesTheFormat)
{
    fs::create_directories(At("out"));
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        AnswerNextPanel({At("out/shot.bmp")});
        window->PostMessage(TOVO_EXPORT);
        ASSERT_TRUE(wait_until([&] { return fs::exists(At("out/shot.bmp")); }));
        // A BMP file begins with the letters BM, so this shows that the contents follow the typed
        // extension and not just the name. PNG was the format marked before.
        EXPECT_EQ(ReadBytes(At("out/shot.bmp")).substr(0, 2), "BM");
        sync_looper(BMessenger(window));
        EXPECT_EQ(window->ExportFormat(), uint32(B_BMP_FORMAT));
        ASSERT_TRUE(find_window("Export Image")->Lock());
        BMenuItem* marked = export_formats_menu()->FindMarked();
        ASSERT_NE(marked, nullptr);
        // The menu was not touched by the test. The mark must have moved because of the typed
        // name, or the panel would show one format and write another.
        EXPECT_EQ(marked->Message()->GetInt32("type", 0), int32(B_BMP_FORMAT));
        find_window("Export Image")->Unlock();
        // The next suggestion is in that format.
        window->PostMessage(TOVO_EXPORT);
        ASSERT_TRUE(WaitForPanels(2));
        EXPECT_EQ(Panels().back().saveText, "Untitled-1.bmp");
    });
    EXPECT_TRUE(AlertTexts().empty());
}

// New windows step down and right from those already in their place, and
// every one lies on the screen.
TEST_F(EditorWindowTest, NewWindowsCascadeAndStayOnTheScreen)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* first = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(first, nullptr);
        // The frames are kept as copies, as they are compared after later windows have opened.
        std::vector<BRect> frames = {first->Frame()};
        for (const char* title : {"Untitled-2", "Untitled-3"}) {
            BMessage fresh('ANew');
            first->PostMessage(&fresh);
            TovoEditorWindow* window = WaitForEditorWindow(title);
            ASSERT_NE(window, nullptr);
            frames.push_back(window->Frame());
        }
        const BRect screen = BScreen().Frame();
        for (size_t i = 0; i < frames.size(); i++) {
            EXPECT_TRUE(screen.Contains(frames[i])) << i;
            // Compares each pair of windows once: with three windows these are 1-0, 2-0 and 2-1.
            for (size_t j = 0; j < i; j++)
                EXPECT_NE(frames[i].LeftTop(), frames[j].LeftTop()) << i << " " << j;
        }
        // The step is 24 to the right and 24 down: a first window at (50, 60) puts the second at
        // (74, 84). The third has to differ from both and lie on the screen, but its exact place
        // is not checked.
        EXPECT_EQ(frames[1].LeftTop(), frames[0].LeftTop() + BPoint(24, 24));
    });
}

// A format chosen in the export panel gives the typed name its extension: a
// name with another format's extension or none follows, a name of the
// user's own is left alone.
TEST_F(EditorWindowTest, TheExtensionFollowsTheChosenFormat)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        window->PostMessage(TOVO_EXPORT);
        ASSERT_TRUE(WaitForPanels(1));
        // The panel is recorded when it opens. The sync lets the window finish the export request
        // before its panel is asked for.
        sync_looper(BMessenger(window));
        BFilePanel* panel = window->ExportPanel();
        ASSERT_NE(panel, nullptr);
        // The last extension alone is replaced, whatever its case, so "a.b.PNG" becomes "a.b.tif".
        // "photo" has none and gets one. The "v2" of "notes.v2" belongs to no image format, so it
        // counts as part of the name and stays.
        const struct
        {
            const char* typed;
            uint32 type;
            const char* expected;
        } cases[] = {
            {"Untitled-1.png", B_BMP_FORMAT, "Untitled-1.bmp"},
            {"photo", B_JPEG_FORMAT, "photo.jpg"},
            {"a.b.PNG", B_TIFF_FORMAT, "a.b.tif"},
            {"notes.v2", B_BMP_FORMAT, "notes.v2"},
        };
        for (const auto& c : cases) {
            panel->SetSaveText(c.typed);
            // The message that choosing a format brings to the window, with the code under "type"
            // as in the menu's items. The mark in the menu is not changed here.
            BMessage chosen(TOVO_EXPORT_FORMAT);
            chosen.AddInt32("type", int32(c.type));
            window->PostMessage(&chosen);
            // The name is changed by the window's own thread, so it is read after the message has
            // been handled.
            sync_looper(BMessenger(window));
            char name[B_FILE_NAME_LENGTH];
            ASSERT_EQ(panel->GetSaveText(name, sizeof(name)), B_OK);
            EXPECT_STREQ(name, c.expected) << c.typed;
        }
    });
}

// The View menu and its shortcuts zoom the canvas's view; the document's
// working image stays the one it was.
TEST_F(EditorWindowTest, TheViewMenuAndItsShortcutsZoomTheView)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        BBitmap* working = window->GetTovoDocument()->GetWorkingBitmap();
        // Reads the scale under the window's lock, as the canvas belongs to that thread. A failed
        // lock gives 0, which none of the expected scales is, so the waits below simply look
        // again.
        auto scale = [&] {
            float value = 0;
            if (window->Lock()) {
                value = window->Canvas()->ViewScale();
                window->Unlock();
            }
            return value;
        };
        // Opened at actual size or fitted (the offscreen screen is small).
        const float opened = scale();
        EXPECT_LE(opened, 1.0f);

        AnswerNextMenu("Actual Size");
        BTestInput::MouseDown(window, BPoint(100, 8));
        BTestInput::MouseUp(window, BPoint(100, 8));
        // Starts the key presses below from a known scale, whatever the window opened with.
        ASSERT_TRUE(wait_until([&] { return scale() == 1.0f; }));
        ASSERT_FALSE(Menus().empty());
        EXPECT_EQ(Menus().back(),
                  (std::vector<std::string>{"Zoom In", "Zoom Out", "Fit", "Actual Size",
                                            "Show Freeze Mask", "Show Mesh", "Show Original"}));

        // The rows build on each other and must keep their order: from 1.0 to 1.5, to 2.0, back to
        // 1.5, then straight to 1.0. Plus with Shift and the bare equals sign both zoom in, as
        // they share a key on many keyboards. These scales are exact as floats, so they can be
        // compared with ==.
        const struct
        {
            const char* key;
            uint32 modifiers;
            float expected;
        } keys[] = {
            {"+", B_COMMAND_KEY | B_SHIFT_KEY, 1.5f},
            {"=", B_COMMAND_KEY, 2.0f},
            {"-", B_COMMAND_KEY, 1.5f},
            {"1", B_COMMAND_KEY, 1.0f},
        };
        for (const auto& k : keys) {
            ASSERT_EQ(BTestInput::KeyDown(window, k.key, k.modifiers), B_OK);
            EXPECT_TRUE(wait_until([&] { return scale() == k.expected; })) << k.key;
        }
        ASSERT_TRUE(window->Lock());
        // The fitting scale depends on the sizes of window and picture, so it is asked for instead
        // of written down. The view must take exactly this value, which is why equality is enough.
        const float fit = window->Canvas()->FitScale();
        window->Unlock();
        ASSERT_EQ(BTestInput::KeyDown(window, "0", B_COMMAND_KEY), B_OK);
        EXPECT_TRUE(wait_until([&] { return scale() == fit; })) << fit;
        // The same pointer as at the start: zooming made no new working image, as a change of the
        // working size would.
        EXPECT_EQ(window->GetTovoDocument()->GetWorkingBitmap(), working);
    });
}

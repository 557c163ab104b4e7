// The document handler as the framework loads it from an application
// folder: its description, resources, tools and brushes, and the documents
// it makes (new, from an image file, of a plain colour, saved and reopened).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <Bitmap.h>
#include <Entry.h>
#include <File.h>
#include <IMP_Distances.h>
#include <Locker.h>
#include <Matter.h>
#include <Message.h>
#include <Path.h>
#include <QxAddOnHandler.h>
#include <QxApplication.h>
#include <QxPreferenceOwner.h>
#include <Screen.h>
#include <Transformer.h>

#include "Deformations.h"
#include "EditorTestSupport.h"
#include "TovoDocumentHandler.h"
#include "canvas/DDTovoBitmapView.h"
#include "document/TovoDocument.h"
#include "window/TovoEditorWindow.h"

namespace fs = std::filesystem;

namespace {

using DocumentHandlerTest = EditorApplicationTest;

// Keeps the order of the window's list, which the caller compares as well as the names. The list
// holds untyped pointers, so the cast relies on each item being a Transformer.
std::vector<std::string> tool_names(TovoEditorWindow* window)
{
    std::vector<std::string> names;
    for (int32 index = 0; index < window->SortedTools()->CountItems(); index++) {
        auto* tool = static_cast<Transformer*>(window->SortedTools()->ItemAt(index));
        names.push_back(tool->GetInfo()->GetString("Name", ""));
    }
    return names;
}

// The symbol is the address of the add-on's pointer variable, not of the bitmap, hence the extra
// dereference. Null means either that the symbol was not found or that the variable holds no
// bitmap.
BBitmap* addon_bitmap(const char* name)
{
    void* symbol = EditorApplicationTest::AddOnSymbol(name);
    return symbol ? *static_cast<BBitmap**>(symbol) : nullptr;
}

BRect rect_of(const BMessage& message, const char* name)
{
    BRect rect;
    message.FindRect(name, &rect);
    return rect;
}

BPoint point_of(const BMessage& message, const char* name)
{
    BPoint point(-1, -1);
    message.FindPoint(name, &point);
    return point;
}

// Reads the four bytes as one word. With B_RGB32 on a little-endian machine they lie as blue,
// green, red, alpha, so 99 66 33 FF reads as 0xFF336699.
uint32 first_pixel(BBitmap* bitmap)
{
    return *static_cast<uint32*>(bitmap->Bits());
}

} // namespace

TEST_F(DocumentHandlerTest, LoadedFromTheApplicationFolderItOpensTheDefaultPicture)
{
    // An ASSERT that fails inside the lambda leaves only the lambda; what follows RunApplication
    // in the test still runs.
    RunApplication([&](QxApplication* application) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        TovoDocumentHandler* handler = Handler(application);
        ASSERT_NE(handler, nullptr);
        EXPECT_EQ(application->CountDocumentHandlers(), 1);

        BMessage* info = handler->Info();
        EXPECT_STREQ(info->GetString("Name", ""), "Tovo Transformation");
        EXPECT_STREQ(info->GetString("ShortName", ""), "Tovo Transformation");
        EXPECT_STREQ(info->GetString("MIMEType", ""), "application/x-PLEK-tovotransformation");
        EXPECT_STREQ(info->GetString("DocumentFolder", ""), "Transformations");
        EXPECT_STREQ(info->GetString("Help", ""), "Tovo Document handler ");
        EXPECT_EQ(info->GetInt32("Version", 0), 98);
        type_code type;
        int32 count = 0;
        ASSERT_EQ(info->GetInfo("Author", &type, &count), B_OK);
        EXPECT_EQ(count, 2);
        ASSERT_EQ(info->GetInfo("AuthorEMail", &type, &count), B_OK);
        EXPECT_EQ(count, 2);
        auto signature = static_cast<const char**>(AddOnSymbol("TOVO_SIGNATURE"));
        ASSERT_NE(signature, nullptr);
        EXPECT_STREQ(*signature, "application/x-PLEK-tovotransformation");

        ASSERT_NE(handler->GetDistanceTable(), nullptr);
        EXPECT_EQ(handler->GetDistanceTable()->Radius(), 201);
        ASSERT_NE(handler->GetTransformerHandler(), nullptr);
        EXPECT_EQ(handler->GetTransformerHandler()->CountAddOns(), 3);
        EXPECT_TRUE(handler->HasResources());

        // Rubber tools first, then by name; the first is the one in use.
        EXPECT_EQ(tool_names(window), (std::vector<std::string>{"UnTovo", "Ellipsoid", "Scalene"}));
        EXPECT_EQ(window->SelectedTool(), 0);
        TovoDocument* document = window->GetTovoDocument();
        // Compares pointers: the document has to use the very object in the window's list, not
        // another of the same name.
        EXPECT_EQ(document->ActiveTransformer(), window->SortedTools()->ItemAt(0));

        // The default picture, shown whole, the window fitted to it.
        EXPECT_STREQ(document->ImagePath().Path(), At("app/Transformations/Default Image").c_str());
        ASSERT_NE(document->GetOriginalBitmap(), nullptr);
        BRect image = document->GetOriginalBitmap()->Bounds();
        EXPECT_EQ(window->CanvasBitmap(), document->GetWorkingBitmap());
        EXPECT_EQ(window->CanvasBitmap()->Bounds(), image);
        // Canvas, frame and scale are read under one lock, so that they belong to the same layout
        // and the window's thread cannot resize in between.
        ASSERT_TRUE(window->Lock());
        BRect canvas = window->CanvasFrame();
        BRect frame = window->Frame();
        float scale = window->Canvas()->ViewScale();
        window->Unlock();
        // As large as the picture is shown with the tool panel, within the
        // screen: at actual size, or fitted when that is too large.
        float shownWidth = std::ceil((image.Width() + 1) * scale) - 1;
        // A BRect's height, like its width, is one less than its pixel count, hence + 1 before
        // scaling and - 1 after. A side of 640 pixels measures 639; at scale 0.5 it becomes 320
        // pixels, so 319.
        float shownHeight = std::ceil((image.Height() + 1) * scale) - 1;
        BRect screen = BScreen().Frame();
        // The window leaves 5 pixels to the left of the picture, 182 to the right, 20 above and 9
        // below, and is cut off at the screen's edge, counted from its own corner. A shown width
        // of 319 asks for 319 + 5 + 182 = 506.
        float width = std::min(shownWidth + 5 + 182, screen.Width() - frame.left);
        float height = std::min(shownHeight + 20 + 9, screen.Height() - frame.top);
        EXPECT_LE(scale, 1.0f);
        if (scale < 1) {
            // Fitted: the whole picture is shown, one side filling the room.
            EXPECT_LE(shownWidth, width - 182 - 5);
            EXPECT_LE(shownHeight, height - 20 - 9);
            // One scale serves both sides, so only one of them need fill its room; the extra 1
            // allows for rounding to whole pixels.
            EXPECT_TRUE(shownWidth >= width - 182 - 5 - 1 || shownHeight >= height - 20 - 9 - 1);
        }
        EXPECT_EQ(canvas.LeftTop(), BPoint(5, 20));
        EXPECT_EQ(frame.Width(), width);
        EXPECT_EQ(frame.Height(), height);
        EXPECT_EQ(canvas.Width(), std::min(shownWidth, width - 182 - 5));
    });
    EXPECT_TRUE(AlertTexts().empty());
}

TEST_F(DocumentHandlerTest, ResourcesBecomeTheGlobalsOfTheAddOn)
{
    RunApplication([&](QxApplication*) {
        ASSERT_NE(WaitForEditorWindow("Untitled-1"), nullptr);
        struct
        {
            const char* name;
            float side;
        } icons[] = {
            {"freehandbitmap", 15}, {"linearbitmap", 15},     {"sinebitmap", 15},
            {"expbitmap", 15},      {"smoothbitmap", 15},     {"loadbitmap", 15},
            {"savebitmap", 15},     {"freehandbitmap32", 31}, {"linearbitmap32", 31},
            {"sinebitmap32", 31},   {"expbitmap32", 31},      {"smoothbitmap32", 31},
            {"loadbitmap32", 31},   {"savebitmap32", 31},     {"backgroundbitmap", 63},
        };
        for (const auto& icon : icons) {
            SCOPED_TRACE(icon.name);
            BBitmap* bitmap = addon_bitmap(icon.name);
            ASSERT_NE(bitmap, nullptr);
            // Bounds are inclusive: 15, 31 and 63 stand for 16, 32 and 64 pixels a side.
            EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, icon.side, icon.side));
            EXPECT_EQ(bitmap->ColorSpace(), B_RGB32);
        }
        // The quadrants differ: each icon was cut from its own place.
        EXPECT_NE(memcmp(addon_bitmap("freehandbitmap")->Bits(),
                         addon_bitmap("linearbitmap")->Bits(), 16 * 16 * 4),
                  0);
        // Equal sizes would not reveal an icon cut from the wrong place, so the pixels are
        // compared: 16 x 16 x 4 = 1024 bytes, the whole bitmap.
        EXPECT_NE(memcmp(addon_bitmap("sinebitmap")->Bits(), addon_bitmap("expbitmap")->Bits(),
                         16 * 16 * 4),
                  0);

        auto archive = static_cast<BMessage**>(AddOnSymbol("texteditorwindowarchive"));
        ASSERT_NE(archive, nullptr);
        ASSERT_NE(*archive, nullptr);
        EXPECT_EQ(rect_of(**archive, "_frame"), BRect(200, 100, 498, 348));
        // The archive nests as the views do: the window's _views holds the background, whose
        // _views holds the menu bar, whose _items holds the menus in order. Each FindMessage
        // copies one level out for the next search.
        BMessage background;
        ASSERT_EQ((*archive)->FindMessage("_views", &background), B_OK);
        EXPECT_STREQ(background.GetString("_name", ""), "background");
        EXPECT_EQ(rect_of(background, "_frame"), BRect(-1, 0, 299, 248));
        BMessage bar;
        ASSERT_EQ(background.FindMessage("_views", &bar), B_OK);
        EXPECT_STREQ(bar.GetString("_name", ""), "menubar");
        EXPECT_EQ(rect_of(bar, "_frame"), BRect(0, 0, 301, 15));
        BMessage file, help;
        ASSERT_EQ(bar.FindMessage("_items", 0, &file), B_OK);
        ASSERT_EQ(bar.FindMessage("_items", 1, &help), B_OK);
        EXPECT_STREQ(file.GetString("_label", ""), "File");
        EXPECT_STREQ(help.GetString("_label", ""), "Help");
    });
}

// Two runs share the same preferences. The first finds the presets written and leaves an empty
// Brushes field; the second shows that the field's presence, not its content, keeps the presets
// from being written again.
TEST_F(DocumentHandlerTest, PresetBrushesAreWrittenOnceAndKeptAfterwards)
{
    RunApplication([&](QxApplication* application) {
        ASSERT_NE(WaitForEditorWindow("Untitled-1"), nullptr);
        TovoDocumentHandler* handler = Handler(application);
        ASSERT_NE(handler, nullptr);
        ASSERT_TRUE(handler->LockPreferences());
        BMessage brushes;
        ASSERT_EQ(handler->PreferencesToSave()->FindMessage("Brushes", &brushes), B_OK);
        handler->UnlockPreferences();
        EXPECT_EQ(brushes.CountNames(B_ANY_TYPE), 5);
        // Up to the profile's last sample, as far as the distance table of
        // radius 201 measures.
        struct
        {
            const char* name;
            float bottom;
        } presets[] = {{"Small Brush", 10},
                       {"Middle Brush", 24},
                       {"Large Brush", 40},
                       {"Huge Brush", 100},
                       {"Largest Brush", 200}};
        for (const auto& preset : presets) {
            SCOPED_TRACE(preset.name);
            BMessage brush;
            ASSERT_EQ(brushes.FindMessage(preset.name, &brush), B_OK);
            EXPECT_EQ(brush.CountNames(B_ANY_TYPE), 4);
            EXPECT_STREQ(brush.GetString("name", ""), preset.name);
            EXPECT_EQ(brush.GetInt32("kind", -1), 2);
            EXPECT_EQ(point_of(brush, "top"), BPoint(0, 1));
            EXPECT_EQ(point_of(brush, "bottom"), BPoint(preset.bottom, 0));
        }
        // The user deletes them all but keeps the field.
        ASSERT_TRUE(handler->LockPreferences());
        // AddMessage appends to a name that exists, and FindMessage without an index returns the
        // first value. Without the removal the next run would still find the five presets.
        handler->PreferencesToSave()->RemoveName("Brushes");
        BMessage empty;
        handler->PreferencesToSave()->AddMessage("Brushes", &empty);
        handler->UnlockPreferences();
    });
    // The next run finds its own (empty) brushes and adds nothing.
    RunApplication([&](QxApplication* application) {
        ASSERT_NE(WaitForEditorWindow("Untitled-1"), nullptr);
        TovoDocumentHandler* handler = Handler(application);
        ASSERT_NE(handler, nullptr);
        ASSERT_TRUE(handler->LockPreferences());
        BMessage brushes;
        // B_OK together with a count of 0 tells an empty field from a missing one.
        EXPECT_EQ(handler->PreferencesToSave()->FindMessage("Brushes", &brushes), B_OK);
        handler->UnlockPreferences();
        EXPECT_EQ(brushes.CountNames(B_ANY_TYPE), 0);
    });
}

// The colour word holds red, green and blue from its top byte down; the pixel is that word shifted
// right by 8 with 0xFF put on top. 0x336699FF gives 0x00336699, then 0xFF336699. A size of 5000 x
// 0 comes back as 4096 x 1 pixels, bounds (0, 0, 4095, 0).
TEST_F(DocumentHandlerTest, PlainColourDocumentsHoldOneOpaqueColour)
{
    const struct
    {
        int32 width, height;
        uint32 color;
        BRect bounds;
        uint32 pixel;
    } cases[] = {
        {1, 1, 0x336699FFu, BRect(0, 0, 0, 0), 0xFF336699u},
        {7, 3, 0xFF000000u, BRect(0, 0, 6, 2), 0xFFFF0000u},
        // The low byte of the word is not read; sizes are kept in range.
        {5000, 0, 0x00FF0012u, BRect(0, 0, 4095, 0), 0xFF00FF00u},
    };
    RunApplication([&](QxApplication* application) {
        ASSERT_NE(WaitForEditorWindow("Untitled-1"), nullptr);
        TovoDocumentHandler* handler = Handler(application);
        ASSERT_NE(handler, nullptr);
        // Untitled-1 is the document opened at the start. Each request takes the next number, so
        // the loop waits for one window before it asks for another.
        int32 untitled = 2;
        for (const auto& c : cases) {
            BMessage request(TOVO_NEW_PLAIN_COLOR);
            request.AddInt32("width", c.width);
            request.AddInt32("height", c.height);
            request.AddInt32("color", int32(c.color));
            handler->PostMessage(&request);
            std::string title = "Untitled-" + std::to_string(untitled++);
            TovoEditorWindow* window = WaitForEditorWindow(title.c_str());
            ASSERT_NE(window, nullptr) << title;
            BBitmap* source = window->GetTovoDocument()->GetOriginalBitmap();
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->Bounds(), c.bounds);
            const uint8* bytes = static_cast<const uint8*>(source->Bits());
            EXPECT_EQ(first_pixel(source), c.pixel);
            EXPECT_EQ(bytes[3], 0xFF);
            EXPECT_EQ(first_pixel(window->CanvasBitmap()), c.pixel);
        }
    });
}

TEST_F(DocumentHandlerTest, NewFromFileOpensTheFirstImageOnly)
{
    RunApplication([&](QxApplication* application) {
        ASSERT_NE(WaitForEditorWindow("Untitled-1"), nullptr);
        TovoDocumentHandler* handler = Handler(application);
        ASSERT_NE(handler, nullptr);

        // Nothing to read: nothing happens.
        handler->PostMessage(TOVO_NEW_FROM_FILE);
        // A window that must not appear cannot be waited for. The handler has to work off its
        // queue first, or the count could be 0 only because nothing had run yet.
        sync_looper(BMessenger(handler));
        EXPECT_EQ(count_windows("Untitled-2"), 0);

        BMessage request(TOVO_NEW_FROM_FILE);
        for (const char* name : {"picture.png", "picture.bmp"}) {
            entry_ref ref;
            ASSERT_EQ(get_ref_for_path((std::string(TEST_IMAGES) + "/" + name).c_str(), &ref),
                      B_OK);
            // Values under one name keep their order, so the PNG is the first reference and the
            // BMP the one to be passed over.
            request.AddRef("refs", &ref);
        }
        handler->PostMessage(&request);
        // Titled after the picture.
        TovoEditorWindow* window = WaitForEditorWindow("picture.png");
        ASSERT_NE(window, nullptr);
        sync_looper(BMessenger(handler));
        EXPECT_EQ(count_windows("picture.bmp"), 0);
        EXPECT_EQ(count_windows("Untitled-2"), 0);
        BBitmap* source = window->GetTovoDocument()->GetOriginalBitmap();
        ASSERT_NE(source, nullptr);
        EXPECT_GT(source->Bounds().Width(), 0);
        // Opened on a picture, not on a file of its own.
        EXPECT_FALSE(window->GetTovoDocument()->IsRefValid());

        BMessage wrong(TOVO_NEW_FROM_FILE);
        entry_ref text;
        ASSERT_EQ(get_ref_for_path((std::string(TEST_IMAGES) + "/picture.txt").c_str(), &text),
                  B_OK);
        wrong.AddRef("refs", &text);
        handler->PostMessage(&wrong);
        EXPECT_TRUE(WaitForAlert("Cannot convert the file to bitmap!"));
        sync_looper(BMessenger(handler));
        EXPECT_EQ(count_windows("Untitled-2"), 0);
    });
}

TEST_F(DocumentHandlerTest, SavedDocumentsReopenWithTheirDeformation)
{
    std::string saved = At("documents/deformed.tovo");
    // Declared outside both runs, so that the second can compare its rubber with what the first
    // one made.
    std::vector<rubber_t> before;
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        TovoDocument* document = window->GetTovoDocument();
        ASSERT_TRUE(document->DocumentLock()->Lock());
        Matter* matter = document->GetMatter();
        ASSERT_NE(matter, nullptr);
        // twirl_strokes asks for at least 300 x 200 pixels, so the default picture must not become
        // smaller than that.
        twirl_strokes(matter);
        // The whole grid is kept, border included, so that an index into it matches one into the
        // rubber of an equally large matter.
        before.assign(matter->GetRubber(),
                      matter->GetRubber() + size_t(matter->RubberIntegerWidth()) *
                                                size_t(matter->RubberIntegerHeight()));
        // Set by hand, as the strokes went straight to the matter. Saving clears it again, and the
        // wait below looks for that; left clean, the document would pass as saved too early.
        document->MakeDirty(true);
        document->DocumentLock()->Unlock();

        fs::create_directories(At("documents"));
        // The answer has to be in place before the message that opens the panel. The name is given
        // without an ending, while the file awaited is deformed.tovo, so saving must add it.
        AnswerNextPanel({At("documents/deformed")});
        window->PostMessage(QX_DOCUMENT_SAVE_AS);
        // The window saves on its thread, under its lock.
        auto saved_clean = [&] {
            if (!window->Lock())
                return false;
            bool clean = !document->IsDirty();
            window->Unlock();
            return clean;
        };
        // The file can exist before it is fully written, so the clean flag is required as well. A
        // failed lock counts as not yet.
        ASSERT_TRUE(wait_until([&] { return fs::exists(saved) && saved_clean(); }));
    });

    RunApplication([&](QxApplication*) {
        ASSERT_NE(WaitForEditorWindow("Untitled-1"), nullptr);
        BMessage open(QX_OPEN_DOCUMENTS);
        entry_ref ref;
        ASSERT_EQ(get_ref_for_path(saved.c_str(), &ref), B_OK);
        open.AddRef("refs", &ref);
        be_app_messenger.SendMessage(&open);
        TovoEditorWindow* window = WaitForEditorWindow("deformed.tovo");
        ASSERT_NE(window, nullptr);
        TovoDocument* document = window->GetTovoDocument();
        EXPECT_TRUE(document->IsRefValid());
        // The stored rubber goes over to the matter when the picture is set, so none may be left
        // waiting.
        EXPECT_FALSE(document->HasStoredRubber());
        ASSERT_TRUE(document->DocumentLock()->Lock());
        Matter* matter = document->GetMatter();
        ASSERT_NE(matter, nullptr);
        ASSERT_EQ(size_t(matter->RubberIntegerWidth()) * size_t(matter->RubberIntegerHeight()),
                  before.size());
        // Every cell of the image as saved, to within the format's
        // quantisation; the deformation is really there.
        rubber_t* cell = nullptr;
        int32 step = 0;
        // Gives the first image cell inside the bordered grid and the number of cells to skip
        // after each row: with rows of 332 cells, 300 of them image, the step is 32.
        ASSERT_EQ(matter->GetRubberPointerAndStep(matter->ImageBounds(), &cell, &step), 0);
        // The same offset into the saved copy, so both pointers start on the same cell.
        const rubber_t* expected = before.data() + (cell - matter->GetRubber());
        float worst = 0;
        float moved = 0;
        for (int32 y = 0; y < matter->ImageIntegerHeight(); y++) {
            for (int32 x = 0; x < matter->ImageIntegerWidth(); x++, cell++, expected++) {
                worst = std::max(
                    {worst, std::fabs(cell->x - expected->x), std::fabs(cell->y - expected->y)});
                // A cell at rest holds its own position. One at (10, 20) holding (13.5, 18) has
                // moved 3.5 + 2 = 5.5.
                moved = std::max(moved, std::fabs(expected->x - x) + std::fabs(expected->y - y));
            }
            cell += step;
            expected += step;
        }
        document->DocumentLock()->Unlock();
        // Without this, a rubber that was never deformed would pass the comparison as well.
        EXPECT_GT(moved, 5.0f);
        EXPECT_LT(worst, 0.05f);
    });
}

TEST_F(DocumentHandlerTest, FilesToOpenThatAreImagesStartNewDocuments)
{
    RunApplication([&](QxApplication*) {
        ASSERT_NE(WaitForEditorWindow("Untitled-1"), nullptr);
        BMessage open(QX_OPEN_DOCUMENTS);
        entry_ref ref;
        ASSERT_EQ(get_ref_for_path((std::string(TEST_IMAGES) + "/picture.png").c_str(), &ref),
                  B_OK);
        open.AddRef("refs", &ref);
        // Sent to the application, which has to find a handler that can open the file, while the
        // TOVO_NEW_FROM_FILE test posts to the handler itself.
        be_app_messenger.SendMessage(&open);
        TovoEditorWindow* window = WaitForEditorWindow("picture.png");
        ASSERT_NE(window, nullptr);
        // A picture is the document's source, not its own file: the reference stays invalid and
        // the path goes to ImagePath.
        EXPECT_FALSE(window->GetTovoDocument()->IsRefValid());
        EXPECT_STREQ(window->GetTovoDocument()->ImagePath().Path(),
                     (std::string(TEST_IMAGES) + "/picture.png").c_str());

        // Neither a document nor a picture: no handler opens it.
        BMessage text(QX_OPEN_DOCUMENTS);
        ASSERT_EQ(get_ref_for_path((std::string(TEST_IMAGES) + "/notes.txt").c_str(), &ref), B_OK);
        text.AddRef("refs", &ref);
        be_app_messenger.SendMessage(&text);
        // The refusal is waited for first; counted earlier, the windows would tell nothing.
        EXPECT_TRUE(WaitForAlert(
            "Cannot open notes.txt. None of the document handlers are able to open it.\n"));
        EXPECT_EQ(count_windows("Untitled-2"), 0);
    });
}

// Which picture a new editor window starts with: the one it is given, the
// image file of a reopened document, the default picture or a plain one,
// with the alerts that tell why.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <AtomicWrite.h>
#include <Bitmap.h>
#include <Entry.h>
#include <InterfaceDefs.h>
#include <Locker.h>
#include <Matter.h>
#include <Message.h>
#include <QxApplication.h>
#include <QxDocument.h>
#include <TestInput.h>
#include <Transformer.h>

#include "EditorTestSupport.h"
#include "TovoDocumentHandler.h"
#include "document/TovoDocument.h"
#include "window/TovoEditorWindow.h"

namespace fs = std::filesystem;

namespace {

using ImageLoadingTest = EditorApplicationTest;

// Compared as one whole 32-bit word, so the top byte 0xFF has to match as well as the three colour
// bytes.
const uint32 kPlainPixel = 0xFFDBD898u;

// Reads the start of the bitmap's memory as one pixel. The bitmap must not be null and must hold
// 32 bits a pixel; only the top left corner is looked at.
uint32 first_pixel(BBitmap* bitmap)
{
    return *static_cast<uint32*>(bitmap->Bits());
}

} // namespace

// A document file that names its picture.
static entry_ref write_document(const std::string& path, const std::string& imageFile)
{
    // The document carries a path and no picture data, so a handler that opens it has only that
    // path to load from.
    BMessage document(QX_DOCUMENT_WHAT);
    BMessage preferences('Pref');
    document.AddMessage("Preferences", &preferences);
    document.AddString("imagefile", imageFile.c_str());
    // The size is asked for after the last field is added, because Flatten needs a buffer that
    // holds the finished message.
    std::string bytes(size_t(document.FlattenedSize()), '\0');
    // The checks are EXPECT because the ASSERT forms return without a value, which does not
    // compile in a function that returns an entry_ref. After a failure the function therefore goes
    // on and still returns a ref.
    EXPECT_EQ(document.Flatten(bytes.data(), ssize_t(bytes.size())), B_OK);
    fs::create_directories(fs::path(path).parent_path());
    EXPECT_EQ(write_file_atomically(path.c_str(), bytes.data(), bytes.size(),
                                    "application/x-PLEK-tovotransformation"),
              B_OK);
    entry_ref ref;
    EXPECT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
    return ref;
}

// Each case writes a document, opens it by message, then compares the alerts that were added and
// the path the document ended up with. The cases share one application, so windows and alerts pile
// up and each case counts from where the one before left off.
TEST_F(ImageLoadingTest, ReopenedDocumentsFallBackToTheDefaultPicture)
{
    const struct
    {
        const char* image; // relative to the test's folder, or absolute
        // The alerts in the order they must appear. An empty string stands for an alert that has
        // to come but whose wording is not compared.
        std::vector<std::string> alerts;
        bool defaultPicture;
    } cases[] = {
        {"missing.png", {"The image file is not found!"}, true},
        {"not-a-picture.png",
         {"", "The image file is not valid!"}, // the reader's own alert first
         true},
        {TEST_IMAGES "/picture.png", {}, false},
    };
    // The file has to exist, otherwise this case would take the same way as missing.png.
    WriteBytes(At("not-a-picture.png"), "this is no picture\n");
    RunApplication([&](QxApplication*) {
        // The first window is awaited before any alerts are counted, so that opening it is not
        // mixed up with the first case.
        ASSERT_NE(WaitForEditorWindow("Untitled-1"), nullptr);
        int32 number = 0;
        for (const auto& c : cases) {
            SCOPED_TRACE(c.image);
            std::string image = c.image[0] == '/' ? c.image : At(c.image);
            // Windows are found by title, so each case needs a file name of its own:
            // document0.tovo, document1.tovo, document2.tovo.
            std::string name = "document" + std::to_string(number++) + ".tovo";
            // Counted before the message is sent. With no alerts at the start, the count at this
            // point is 0, then 1, then 3, since the cases add one, two and none.
            size_t alertsBefore = Alerts().size();
            BMessage open(QX_OPEN_DOCUMENTS);
            entry_ref ref = write_document(At("documents/" + name), image);
            open.AddRef("refs", &ref);
            be_app_messenger.SendMessage(&open);
            TovoEditorWindow* window = WaitForEditorWindow(name.c_str());
            ASSERT_NE(window, nullptr);
            std::vector<AlertSeen> alerts = Alerts();
            // This one has to be an ASSERT: the loop below indexes from alertsBefore and would run
            // past the end if alerts were lacking.
            ASSERT_EQ(alerts.size() - alertsBefore, c.alerts.size());
            for (size_t index = 0; index < c.alerts.size(); index++) {
                if (!c.alerts[index].empty()) {
                    EXPECT_EQ(alerts[alertsBefore + index].text, c.alerts[index]);
                }
            }
            TovoDocument* document = window->GetTovoDocument();
            // After a fallback the document names the default picture's file, not the path it was
            // saved with; a picture that loads keeps its own path.
            std::string expected =
                c.defaultPicture ? At("app/Transformations/Default Image") : image;
            EXPECT_STREQ(document->ImagePath().Path(), expected.c_str());
            ASSERT_NE(window->CanvasBitmap(), nullptr);
        }
    });
}

TEST_F(ImageLoadingTest, WithoutADefaultPictureAPlainOneIsShown)
{
    // Removed before the application runs, because the first window already looks for its picture
    // when it opens.
    fs::remove(At("app/Transformations/Default Image"));
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        BBitmap* source = window->GetTovoDocument()->GetOriginalBitmap();
        ASSERT_NE(source, nullptr);
        // BRect edges are inclusive, so 0 to 255 means 256 pixels on each side.
        EXPECT_EQ(source->Bounds(), BRect(0, 0, 255, 255));
        EXPECT_EQ(first_pixel(source), kPlainPixel);
        // The canvas is checked besides the document's bitmap, so the plain colour must also reach
        // what the window shows.
        EXPECT_EQ(first_pixel(window->CanvasBitmap()), kPlainPixel);
    });
    // An absent default picture is passed over quietly, unlike one that exists but cannot be read,
    // which the next test covers.
    EXPECT_TRUE(AlertTexts().empty());
}

TEST_F(ImageLoadingTest, AnUnreadableDefaultPictureIsReported)
{
    WriteBytes(At("app/Transformations/Default Image"), "no picture at all\n");
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetTovoDocument()->GetOriginalBitmap()->Bounds(), BRect(0, 0, 255, 255));
    });
    std::vector<std::string> texts = AlertTexts();
    // Checked with ASSERT because back() on an empty vector is undefined. Only the last alert is
    // compared, which leaves room for others before it.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Default Image is not a valid image file!");
}

TEST_F(ImageLoadingTest, TheOptionKeyAsksForThePlainPicture)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* first = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(first, nullptr);
        // The first window opens without the key and must not have the plain picture's size, or
        // the same check on the second window would prove nothing.
        EXPECT_NE(first->GetTovoDocument()->GetOriginalBitmap()->Bounds(), BRect(0, 0, 255, 255));
        // The key is set before the message and stays down until the second window is found,
        // because PostMessage returns before the window's thread has handled it.
        BTestInput::SetPointer(BPoint(5, 5), 0, B_OPTION_KEY);
        first->PostMessage(TOVO_DEFAULT_IMAGE);
        TovoEditorWindow* second = WaitForEditorWindow("Untitled-2");
        // Released before the ASSERT, so that a failure does not leave the key held for later
        // tests.
        BTestInput::SetPointer(BPoint(5, 5), 0, 0);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetTovoDocument()->GetOriginalBitmap()->Bounds(), BRect(0, 0, 255, 255));
        EXPECT_EQ(first_pixel(second->GetTovoDocument()->GetOriginalBitmap()), kPlainPixel);
    });
}

TEST_F(ImageLoadingTest, MissingResourcesAndToolsAreReported)
{
    // A handler file without resources in a folder without tools: both
    // alerts, and the process ends.
    fs::remove_all(At("app/AddOns"));
    WriteBytes(At("app/Document Handlers/TovoHandler"), "");
    // EXPECT_EXIT runs this in a child process. The exit ends only that child, which is why the
    // handler made here is not deleted.
    auto start = [this] {
        entry_ref handlerFile;
        entry_ref folder;
        get_ref_for_path(At("app/Document Handlers/TovoHandler").c_str(), &handlerFile);
        get_ref_for_path(At("app").c_str(), &folder);
        new TovoDocumentHandler(&handlerFile, &folder);
    };
    // The pattern is matched against standard error. The resources text must come before the
    // add-ons text, and the group between them lets anything stand there, line breaks included.
    EXPECT_EXIT(start(), testing::ExitedWithCode(0),
                "Tovo Document Handler cannot read its resources. \n\nMake sure the resources are "
                "linked to the executable.\n(.|\n)*Tovo Document Handler cannot find its add-ons. "
                "\n\nMake sure the add-ons are in the AddOns directory.");
}

// A document saved with its picture inside it, clay and a clay tool comes
// back in a new window as it was: the carried picture (its file is gone),
// the clay, the tool selected. With its clay damaged it opens too, after an
// alert that names what was left out.
TEST_F(ImageLoadingTest, AReopenedDocumentComesBackWithItsPictureClayAndTool)
{
    RunApplication([&](QxApplication*) {
        TovoEditorWindow* window = WaitForEditorWindow("Untitled-1");
        ASSERT_NE(window, nullptr);
        TovoDocument* document = window->GetTovoDocument();
        std::vector<float> clay;
        std::vector<uint32> picture;
        {
            // The lock covers the direct writes to clay and tool and the copies taken for later
            // comparison; the block gives it up before the save.
            BAutolock lock(document->DocumentLock());
            Matter* matter = document->GetMatter();
            float* heights = matter->GetClay();
            const size_t points = (size_t)matter->ClayIntegerWidth() * matter->ClayIntegerHeight();
            // Twenty points of every 97 are raised: points 0 to 19 are 3, points 20 to 96 are 0,
            // and point 97 is 3 again. Lost or shifted clay therefore differs from the copy.
            for (size_t i = 0; i < points; i++)
                heights[i] = (i % 97 < 20) ? 3.0f : 0.0f;
            // The heights were written straight into the array, so the image has to be rendered
            // from them explicitly.
            matter->RenderClay(matter->ImageBounds());
            clay.assign(heights, heights + points);
            const uint32* source = (const uint32*)document->GetOriginalBitmap()->Bits();
            // BitsLength counts bytes, so a quarter of it is the number of 32-bit pixels.
            picture.assign(source, source + document->GetOriginalBitmap()->BitsLength() / 4);
            // A picture with no file of its own.
            document->SetImagePath(nullptr);
            document->SetActiveTransformer((Transformer*)window->SortedTools()->ItemAt(
                window->SortedTools()->CountItems() - 1));
        }
        // Must pick the same list entry as the call above. The name is kept rather than the
        // object, so the comparison does not depend on both windows sharing their tools.
        const char* toolName =
            ((Transformer*)window->SortedTools()->ItemAt(window->SortedTools()->CountItems() - 1))
                ->GetInfo()
                ->GetString("Name", "");
        fs::create_directories(At("documents"));
        std::ofstream(At("documents/saved.tovo")).close();
        entry_ref saved;
        ASSERT_EQ(get_ref_for_path(At("documents/saved.tovo").c_str(), &saved), B_OK);
        ASSERT_EQ(document->Save(&saved), 0);

        // The whole document, reopened in a window of its own.
        fs::copy_file(At("documents/saved.tovo"), At("documents/again.tovo"));
        size_t alertsBefore = Alerts().size();
        BMessage open(QX_OPEN_DOCUMENTS);
        entry_ref again;
        get_ref_for_path(At("documents/again.tovo").c_str(), &again);
        open.AddRef("refs", &again);
        be_app_messenger.SendMessage(&open);
        TovoEditorWindow* reopened = WaitForEditorWindow("again.tovo");
        ASSERT_NE(reopened, nullptr);
        SyncProcessing(reopened);
        EXPECT_EQ(Alerts().size(), alertsBefore);
        TovoDocument* opened = reopened->GetTovoDocument();
        {
            BAutolock lock(opened->DocumentLock());
            const uint32* source = (const uint32*)opened->GetOriginalBitmap()->Bits();
            EXPECT_TRUE(std::equal(picture.begin(), picture.end(), source));
            EXPECT_TRUE(std::equal(clay.begin(), clay.end(), opened->GetMatter()->GetClay()));
        }
        // A negative index would mean that no tool is selected, so this is settled before the
        // active tool is dereferenced.
        ASSERT_GE(reopened->SelectedTool(), 0);
        EXPECT_STREQ(opened->ActiveTransformer()->GetInfo()->GetString("Name", ""), toolName);

        // The same with its clay damaged.
        BMessage archive;
        {
            std::ifstream file(At("documents/saved.tovo"), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(file)), {});
            ASSERT_EQ(archive.Unflatten(bytes.data(), (ssize_t)bytes.size()), B_OK);
        }
        // AddData appends to a field that already exists, so the good clay has to be removed first
        // or it would remain in the message.
        archive.RemoveName("clay");
        // Five raw bytes take the place of the heights, while the other fields stay as saved. That
        // is why the picture is still expected to be complete.
        archive.AddData("clay", B_RAW_TYPE, "lumps", 5);
        std::string damaged((size_t)archive.FlattenedSize(), '\0');
        ASSERT_EQ(archive.Flatten(damaged.data(), (ssize_t)damaged.size()), B_OK);
        ASSERT_EQ(write_file_atomically(At("documents/damaged.tovo").c_str(), damaged.data(),
                                        damaged.size(), "application/x-PLEK-tovotransformation"),
                  B_OK);
        alertsBefore = Alerts().size();
        entry_ref broken;
        get_ref_for_path(At("documents/damaged.tovo").c_str(), &broken);
        BMessage openBroken(QX_OPEN_DOCUMENTS);
        openBroken.AddRef("refs", &broken);
        be_app_messenger.SendMessage(&openBroken);
        TovoEditorWindow* partly = WaitForEditorWindow("damaged.tovo");
        ASSERT_NE(partly, nullptr);
        SyncProcessing(partly);
        std::vector<AlertSeen> alerts = Alerts();
        // Exactly one more alert, so the picture and the tool may not be reported as well.
        ASSERT_EQ(alerts.size(), alertsBefore + 1);
        EXPECT_EQ(alerts.back().text, "Part of this document could not be read and is left out: "
                                      "the clay. The rest opens as it was saved.");
        BAutolock lock(partly->GetTovoDocument()->DocumentLock());
        EXPECT_TRUE(
            std::equal(picture.begin(), picture.end(),
                       (const uint32*)partly->GetTovoDocument()->GetOriginalBitmap()->Bits()));
    });
}

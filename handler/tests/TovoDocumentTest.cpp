/*
 * Checks how a document carries its rubber and pictures from creation through first and later
 * bitmaps, archiving, saving and reopening. A document starts without a matter; SetBitmap creates
 * one or re-samples the existing one, and UnArchive can leave a stored rubber waiting for that
 * first call. The tests follow this order and compare rubber, pixels or message fields with values
 * worked out separately. Pixels needed for a later comparison are copied before SetBitmap, because
 * the matter renders into the working bitmap.
 */
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Bitmap.h>
#include <DecayFunction.h>
#include <Entry.h>
#include <Matter.h>
#include <Message.h>
#include <QxAddOnHandler.h>
#include <QxAddOnInfo.h>
#include <QxDocumentWindow.h>
#include <Transformer.h>

#include "Deformations.h"
#include "DocumentTestSupport.h"
#include "HandlerMessages.h"
#include "HandlerTestSupport.h"
#include "StandInHandlerTest.h"
#include "document/RubberCompression.h"
#include "document/TovoDocument.h"

namespace fs = std::filesystem;

namespace {

// Documents are built on the fixture's m_handler, so a test can ask that same handler for its tool
// add-ons and distance table and expect to find them in the document.
class TovoDocumentTest : public StandInHandlerTest
{
protected:
    TovoDocumentTest() : StandInHandlerTest(true, "tovo-document") {}

    std::unique_ptr<TovoDocument> NewDocument()
    {
        // The null ref makes a document without a file; the save test passes a real ref to the
        // same constructor to read one back.
        return std::make_unique<TovoDocument>(m_handler, nullptr);
    }

    // The tool whose Info has that name.
    static Transformer* Tool(TovoDocument* document, const char* name)
    {
        Transformer* tool = tool_named(document, name);
        // ADD_FAILURE records the failure but does not leave the function, so the caller goes on
        // with a null pointer. SetActiveTransformer, where the callers pass it, takes null as "no
        // tool".
        if (tool == nullptr)
            ADD_FAILURE() << "no tool " << name;
        return tool;
    }

    // A document on a width x height picture whose rubber was twirled.
    std::unique_ptr<TovoDocument> DeformedDocument(int32 width, int32 height)
    {
        std::unique_ptr<TovoDocument> document = NewDocument();
        BBitmap* picture = make_picture(width, height);
        // Two separate bitmaps are needed: the matter uses the working bitmap's bits as its output
        // image, so a shared one would have the source drawn over.
        document->SetBitmap(picture, new BBitmap(picture));
        // The matter exists only from SetBitmap on, so the strokes must follow it.
        twirl_strokes(document->GetMatter());
        return document;
    }
};

BRect rect_of(BMessage* preferences)
{
    BRect frame;
    // The status is dropped on purpose of brevity: without the field the result is no valid frame,
    // and the comparison with the expected rectangle fails.
    preferences->FindRect("DocumentWindow", &frame);
    return frame;
}

std::vector<rubber_t> rubber_of(Matter* matter)
{
    const rubber_t* rubber = matter->GetRubber();
    // Copies the nodes, so the result outlives the matter and later changes to it. The count
    // includes the border: a 300 x 200 image with border 200 has 700 x 600 nodes.
    return std::vector<rubber_t>(rubber, rubber + (size_t)matter->RubberIntegerWidth() *
                                                      matter->RubberIntegerHeight());
}

// The largest difference between two rubbers of one shape over the image
// and the column and row after it (what a document stores).
double largest_stored_difference(Matter* matter, const std::vector<rubber_t>& expected)
{
    int32 border = matter->GetBorderSize(), width = matter->RubberIntegerWidth();
    double largest = 0;
    for (int32 y = 0; y <= matter->ImageIntegerHeight(); y++) {
        for (int32 x = 0; x <= matter->ImageIntegerWidth(); x++) {
            // Image point (0, 0) lies border rows down and border columns in. With border 200 and
            // width 700 that is 200 * 700 + 200 = 140200. The loops run one past the image, which
            // still falls inside the border.
            size_t i = (size_t)(y + border) * width + x + border;
            largest =
                std::max(largest, std::fabs((double)matter->GetRubber()[i].x - expected[i].x));
            largest =
                std::max(largest, std::fabs((double)matter->GetRubber()[i].y - expected[i].y));
        }
    }
    return largest;
}

} // namespace

TEST_F(TovoDocumentTest, NewDocumentHoldsOneInstanceOfEveryTool)
{
    std::unique_ptr<TovoDocument> document = NewDocument();
    QxAddOnHandler* tools = m_handler->GetTransformerHandler();
    // UnTovo, Scalene, Ellipsoid, the six warp tools, Freeze and Thaw.
    const int32 count = 11;
    // Both counts are asserted, not just expected, because the loop below dereferences the tool
    // and the add-on at each index.
    ASSERT_EQ(tools->CountAddOns(), count);
    ASSERT_EQ(document->CountTransformers(), count);
    for (int32 i = 0; i < count; i++) {
        Transformer* tool = document->TransformerAt(i);
        // Equal names at equal indexes also pin the order: the document lists its tools as the
        // handler lists its add-ons.
        EXPECT_STREQ(tool->GetInfo()->GetString("Name", ""), tools->AddOnAt(i)->Name());
        // This compares pointers: the tools share the document's one decay function, so a change
        // to it reaches each of them.
        EXPECT_EQ(tool->GetDecayFunction(), document->GetDecayFunction());
        // The tool's editor hands its edits over under it.
        EXPECT_EQ(tool->DocumentLock(), document->DocumentLock());
        EXPECT_EQ(tool->GetMatter(), nullptr);
    }
    // An index just past the end or below zero gives null, so callers may probe without checking
    // the count first.
    EXPECT_EQ(document->TransformerAt(count), nullptr);
    EXPECT_EQ(document->TransformerAt(-1), nullptr);
    EXPECT_EQ(document->GetDecayFunction()->Length(), 201);
    EXPECT_EQ(document->GetMatter(), nullptr);
    EXPECT_EQ(document->ActiveTransformer(), nullptr);
    EXPECT_FLOAT_EQ(document->ScalePercent(), 100);
    EXPECT_EQ(document->ImagePath().Path(), nullptr);
    EXPECT_EQ(rect_of(document->PreferencesToSave()), BRect(20, 50, 500, 500));
    EXPECT_EQ(rect_of(document->PreferencesToUse()), BRect(20, 50, 500, 500));
}

TEST_F(TovoDocumentTest, FirstBitmapGetsAFreshMatter)
{
    std::unique_ptr<TovoDocument> document = NewDocument();
    BBitmap* source = make_picture(100, 80);
    BBitmap* working = make_picture(50, 40);
    // Copied before SetBitmap, because afterwards the working bitmap is the matter's output and
    // may no longer hold the plain picture.
    BBitmap picture(working);
    document->SetBitmap(source, working);
    Matter* matter = document->GetMatter();
    ASSERT_NE(matter, nullptr);
    ASSERT_EQ(matter->InitStatus(), 0);
    // The matter takes its size from the working bitmap, 50 x 40, and not from the 100 x 80
    // source.
    EXPECT_EQ(matter->ImageIntegerWidth(), 50);
    EXPECT_EQ(matter->ImageIntegerHeight(), 40);
    EXPECT_EQ(matter->GetBorderSize(), 200);
    EXPECT_EQ(matter->GetDistances(), m_handler->GetDistanceTable());
    // The rubber and the clay are shown together from the start.
    EXPECT_EQ(matter->LayerState(),
              (uint32)(MATTER_LAYER_RUBBER | MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE));
    EXPECT_EQ(document->GetOriginalBitmap(), source);
    EXPECT_EQ(document->GetWorkingBitmap(), working);
    EXPECT_EQ(matter->GetOutputImage(), working->Bits());
    // The matter's input is a copy of the working image.
    EXPECT_NE(matter->GetInputImage(), working->Bits());
    EXPECT_EQ(std::memcmp(matter->GetInputImage(), picture.Bits(), 50 * 40 * 4), 0);
    // The scale compares the distances between the first and last pixel, so each width counts one
    // less: 49 / 99 gives about 49.49 percent, not 50.
    EXPECT_FLOAT_EQ(document->ScalePercent(), 100.0f * 49 / 99);
    rubber_t* rubber = matter->GetRubber();
    // In the identity rubber each node holds its own image coordinates. The first node lies a full
    // border before the image, hence -200.
    EXPECT_EQ(rubber[0].x, -200.0f);
    // The last of (50 + 400) x (40 + 400) nodes is in row 439, and 439 - 200 = 239.
    EXPECT_EQ(rubber[450 * 440 - 1].y, 239.0f);
    for (int32 i = 0; i < document->CountTransformers(); i++)
        EXPECT_EQ(document->TransformerAt(i)->GetMatter(), matter);
}

// A new working image re-samples the deformed matter, renders it and keeps
// the source when none is given.
TEST_F(TovoDocumentTest, LaterBitmapResamplesTheMatter)
{
    std::unique_ptr<TovoDocument> document = DeformedDocument(300, 200);
    BBitmap* source = document->GetOriginalBitmap();
    document->SetActiveTransformer(Tool(document.get(), "UnTovo"));

    BBitmap* smaller = make_picture(150, 100);
    BBitmap expectedImage(smaller);
    // The input is copied out first, since SetBitmap later makes the bits of this bitmap the
    // render target. The vector must also outlive the matter that reads from it.
    std::vector<uint32> input((uint32*)smaller->Bits(), (uint32*)smaller->Bits() + 150 * 100);
    // The expected matter is re-sampled from the document's present one, so it has to be built
    // before SetBitmap puts the new matter in its place.
    Matter expected(document->GetMatter(), input.data(), (uint32*)expectedImage.Bits(), 150, 100);
    expected.RenderAll();

    document->SetBitmap(nullptr, smaller);
    Matter* matter = document->GetMatter();
    ASSERT_EQ(matter->ImageIntegerWidth(), 150);
    EXPECT_EQ(matter->LayerState(),
              (uint32)(MATTER_LAYER_RUBBER | MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE));
    EXPECT_EQ(rubber_of(matter).size(), rubber_of(&expected).size());
    // The bytes must match exactly here, since this rubber goes straight from matter to matter
    // without the rounding that storing it brings.
    EXPECT_EQ(std::memcmp(matter->GetRubber(), expected.GetRubber(),
                          rubber_of(&expected).size() * sizeof(rubber_t)),
              0);
    EXPECT_EQ(std::memcmp(smaller->Bits(), expectedImage.Bits(), 150 * 100 * 4), 0);
    EXPECT_EQ(document->GetOriginalBitmap(), source);
    // The source is still 300 pixels wide, so the scale is 149 / 299, about 49.83 percent.
    EXPECT_FLOAT_EQ(document->ScalePercent(), 100.0f * 149 / 299);
    for (int32 i = 0; i < document->CountTransformers(); i++)
        EXPECT_EQ(document->TransformerAt(i)->GetMatter(), matter);
}

// A document read from a message holds its rubber until the first bitmap:
// of the stored size it comes back within one quantisation step, of another
// size it is re-sampled, and a "matter" that does not decode leaves the
// identity.
TEST_F(TovoDocumentTest, StoredRubberGoesIntoTheFirstMatter)
{
    std::unique_ptr<TovoDocument> deformed = DeformedDocument(300, 200);
    std::vector<rubber_t> original = rubber_of(deformed->GetMatter());
    BMessage archive('Doc!');
    ASSERT_EQ(deformed->Archive(&archive, true), B_OK);

    {
        std::unique_ptr<TovoDocument> document = NewDocument();
        document->UnArchive(&archive);
        ASSERT_TRUE(document->HasStoredRubber());
        // The stored rubber includes the border on both sides: 300 + 2 * 200 = 700 and 200 + 2 *
        // 200 = 600. The image size is reported separately.
        EXPECT_EQ(document->StoredRubberWidth(), 700);
        EXPECT_EQ(document->StoredRubberHeight(), 600);
        EXPECT_EQ(document->StoredImageWidth(), 300);
        EXPECT_EQ(document->StoredImageHeight(), 200);
        // Saved again before any image, the rubber is kept as it was read.
        BMessage again('Doc!');
        document->Archive(&again, true);
        const void* first = nullptr;
        const void* second = nullptr;
        ssize_t firstSize = 0, secondSize = 0;
        // FindData hands out pointers into the messages, so both messages must stay alive for the
        // comparison and nothing is freed here.
        ASSERT_EQ(archive.FindData("matter", B_RAW_TYPE, &first, &firstSize), B_OK);
        ASSERT_EQ(again.FindData("matter", B_RAW_TYPE, &second, &secondSize), B_OK);
        ASSERT_EQ(firstSize, secondSize);
        EXPECT_EQ(std::memcmp(first, second, (size_t)firstSize), 0);

        BBitmap* picture = make_picture(300, 200);
        document->SetBitmap(picture, new BBitmap(picture));
        // The first bitmap uses the stored rubber up; from then on the matter holds the
        // deformation.
        EXPECT_FALSE(document->HasStoredRubber());
        EXPECT_LT(largest_stored_difference(document->GetMatter(), original), 0.05);
    }
    {
        // The same rubber decoded into a matter of the stored size, then
        // re-sampled as an image change would.
        const void* data = nullptr;
        ssize_t size = 0;
        archive.FindData("matter", B_RAW_TYPE, &data, &size);
        rubber_t* decoded = nullptr;
        // The decoded nodes come back in an array that the caller must release with delete[]. Null
        // is passed for the sizes this test does not need.
        ASSERT_EQ(UnflattenRubber(data, (uint32)size, &decoded, nullptr, nullptr, nullptr, nullptr,
                                  nullptr),
                  0);
        std::vector<uint32> pixels(300 * 200), output(300 * 200);
        Matter stored(pixels.data(), output.data(), 300, 200, 200, m_handler->GetDistanceTable());
        // The copy fits because the matter was made for 300 x 200 with border 200, which gives the
        // same 700 x 600 nodes as the decoded rubber.
        std::memcpy(stored.GetRubber(), decoded, 700 * 600 * sizeof(rubber_t));
        delete[] decoded;
        std::vector<uint32> small(150 * 100), smallOutput(150 * 100);
        // Starting from the decoded rubber rather than the original keeps the rounding of the
        // stored form out of the comparison, which allows a much tighter bound than 0.05.
        Matter expected(&stored, small.data(), smallOutput.data(), 150, 100);

        std::unique_ptr<TovoDocument> document = NewDocument();
        document->UnArchive(&archive);
        BBitmap* picture = make_picture(150, 100);
        document->SetBitmap(picture, new BBitmap(picture));
        EXPECT_FALSE(document->HasStoredRubber());
        std::vector<rubber_t> resampled = rubber_of(document->GetMatter());
        std::vector<rubber_t> wanted = rubber_of(&expected);
        ASSERT_EQ(resampled.size(), wanted.size());
        for (size_t i = 0; i < wanted.size(); i++) {
            ASSERT_NEAR(resampled[i].x, wanted[i].x, 1e-3) << i;
            ASSERT_NEAR(resampled[i].y, wanted[i].y, 1e-3) << i;
        }
    }
    {
        BMessage broken('Doc!');
        const uint8 garbage[] = {0x02, 0xBC, 0x02, 0x58, 0x01, 0x2C, 0x00, 0xC8, 0x00};
        broken.AddData("matter", B_RAW_TYPE, garbage, sizeof(garbage), true, 1);
        std::unique_ptr<TovoDocument> document = NewDocument();
        document->UnArchive(&broken);
        // Data that fails to decode is dropped at once, so the bitmap set next meets a document
        // that looks new.
        EXPECT_FALSE(document->HasStoredRubber());
        BBitmap* picture = make_picture(30, 20);
        document->SetBitmap(picture, new BBitmap(picture));
        // An untouched matter of the same shape supplies the expected nodes: 30 + 400 by 20 + 400.
        MatterFixture identity(30, 20, 200);
        EXPECT_EQ(std::memcmp(document->GetMatter()->GetRubber(), identity.matter.GetRubber(),
                              430 * 420 * sizeof(rubber_t)),
                  0);
    }
}

// Choosing a tool of either kind, or none, hides neither the rubber nor
// the clay and renders nothing.
TEST_F(TovoDocumentTest, ActiveToolKeepsTheLayersAndRendersNothing)
{
    std::unique_ptr<TovoDocument> document = DeformedDocument(300, 200);
    CountingCanvas canvas(BRect(0, 0, 299, 199));
    document->SetView(&canvas);
    for (int32 i = 0; i < document->CountTransformers(); i++)
        EXPECT_EQ(document->TransformerAt(i)->View(), &canvas);
    Matter* matter = document->GetMatter();
    const uint32 layers = matter->LayerState();
    EXPECT_EQ(layers, (uint32)(MATTER_LAYER_RUBBER | MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE));
    uint32* output = matter->GetOutputImage();
    // A copy of the rendered pixels, so that a render after any of the choices below would show up
    // as a difference.
    std::vector<uint32> shown(output, output + 300 * 200);
    // The deformation is on the screen.
    EXPECT_NE(std::memcmp(output, matter->GetInputImage(), 300 * 200 * 4), 0);

    Transformer* untovo = Tool(document.get(), "UnTovo");
    Transformer* scalene = Tool(document.get(), "Scalene");
    // The sequence covers changes between the two tools in both directions, to no tool and back
    // from none. The cast is needed because the elements of a braced list in a range-for must have
    // one type.
    for (Transformer* tool : {untovo, scalene, untovo, (Transformer*)nullptr, scalene}) {
        document->SetActiveTransformer(tool);
        EXPECT_EQ(document->ActiveTransformer(), tool);
        EXPECT_EQ(matter->LayerState(), layers);
        EXPECT_EQ(canvas.Invalidations(), 0);
        EXPECT_EQ(std::memcmp(output, shown.data(), shown.size() * 4), 0);
    }
}

TEST_F(TovoDocumentTest, ArchiveWritesTheImagePathAndTheRubber)
{
    std::unique_ptr<TovoDocument> document = NewDocument();
    BMessage empty('Doc!');
    ASSERT_EQ(document->Archive(&empty, true), B_OK);
    // Without a picture and a path the two keys are left out altogether, not written empty, while
    // the preferences are stored regardless.
    EXPECT_FALSE(empty.HasData("matter", B_RAW_TYPE));
    EXPECT_FALSE(empty.HasString("imagefile"));
    EXPECT_TRUE(empty.HasMessage("Preferences"));

    document = DeformedDocument(300, 200);
    document->SetImagePath("/some/where/picture.png");
    BMessage archive('Doc!');
    ASSERT_EQ(document->Archive(&archive, true), B_OK);
    EXPECT_STREQ(archive.GetString("imagefile", ""), "/some/where/picture.png");
    const void* data = nullptr;
    ssize_t size = 0;
    ASSERT_EQ(archive.FindData("matter", B_RAW_TYPE, &data, &size), B_OK);
    rubber_t* rubber = nullptr;
    int32 width = 0;
    // Decoding the field shows that it holds a usable rubber, and the width of 700 that it
    // includes the border.
    ASSERT_EQ(
        UnflattenRubber(data, (uint32)size, &rubber, nullptr, &width, nullptr, nullptr, nullptr),
        0);
    EXPECT_EQ(width, 700);
    delete[] rubber;
}

// An image file that is gone but lay in a folder "Tovo" is looked for in
// this application folder; other paths stay as they are.
TEST_F(TovoDocumentTest, UnArchiveMovesALostImageIntoTheApplicationFolder)
{
    // This file really exists, which makes the "present inside Tovo" case differ from the lost
    // one: its path must come back unchanged.
    fs::create_directories(m_root + "/Tovo/Transformations");
    std::ofstream(m_root + "/Tovo/Transformations/here.png") << "picture";
    const std::string application = TOVO_APP_FOLDER;
    // For a lost file the part after "Tovo" is appended to the application folder, so
    // "/old/place/Tovo/Transformations/Default Image" keeps "/Transformations/Default Image". The
    // last case names a folder that exists; it does not count as an image file and is moved like a
    // lost one.
    struct Case
    {
        const char* name;
        std::string stored;
        std::string expected;
    } cases[] = {
        {"lost inside Tovo", "/old/place/Tovo/Transformations/Default Image",
         application + "/Transformations/Default Image"},
        {"present inside Tovo", m_root + "/Tovo/Transformations/here.png",
         m_root + "/Tovo/Transformations/here.png"},
        {"lost elsewhere", "/old/place/Other/picture.png", "/old/place/Other/picture.png"},
        {"a folder inside Tovo", m_root + "/Tovo/Transformations",
         application + "/Transformations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BMessage archive('Doc!');
        archive.AddString("imagefile", c.stored.c_str());
        std::unique_ptr<TovoDocument> document = NewDocument();
        // UnArchive reports success even when the image file cannot be found; just the path is
        // settled here.
        EXPECT_EQ(document->UnArchive(&archive), 0);
        EXPECT_STREQ(document->ImagePath().Path(), c.expected.c_str());
        // A message without "imagefile" forgets the path.
        BMessage none('Doc!');
        // The same document is used again, so a path left over from the first message would be
        // noticed.
        document->UnArchive(&none);
        EXPECT_EQ(document->ImagePath().Path(), nullptr);
    }
}

TEST_F(TovoDocumentTest, SavedDocumentOpensAgainWithItsDeformation)
{
    std::unique_ptr<TovoDocument> document = DeformedDocument(300, 200);
    std::vector<rubber_t> original = rubber_of(document->GetMatter());
    document->SetImagePath("/some/where/picture.png");
    document->LockPreferences();
    // The change goes into the preferences to save, under their lock; the reopened document must
    // offer it in its preferences to use.
    document->PreferencesToSave()->ReplaceRect("DocumentWindow", BRect(30, 60, 400, 300));
    document->UnlockPreferences();
    // Set by hand so that the clean state checked after Save can only come from saving.
    document->MakeDirty(true);

    std::string path = m_root + "/deformed.tovo";
    // Save writes into an existing file, so an empty one is created first; the end of this test
    // shows the refusal when there is none.
    std::ofstream(path).close();
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
    ASSERT_EQ(document->Save(&ref), 0);
    EXPECT_FALSE(document->IsDirty());
    EXPECT_TRUE(document->IsRefValid());
    EXPECT_STREQ(document->Name(), "deformed.tovo");
    // The file was empty before, so its size shows that the document's content was written.
    EXPECT_GT(fs::file_size(path), 1000u);

    TovoDocument opened(m_handler, &ref);
    EXPECT_TRUE(opened.IsRefValid());
    EXPECT_STREQ(opened.ImagePath().Path(), "/some/where/picture.png");
    EXPECT_EQ(rect_of(opened.PreferencesToUse()), BRect(30, 60, 400, 300));
    ASSERT_TRUE(opened.HasStoredRubber());
    EXPECT_EQ(opened.StoredImageWidth(), 300);
    EXPECT_EQ(opened.StoredImageHeight(), 200);
    BBitmap* picture = make_picture(300, 200);
    opened.SetBitmap(picture, new BBitmap(picture));
    EXPECT_LT(largest_stored_difference(opened.GetMatter(), original), 0.05);

    // A file that is not there cannot be saved into.
    entry_ref missing;
    get_ref_for_path((m_root + "/missing.tovo").c_str(), &missing);
    // A failed save also costs the document its valid ref, although the earlier save to the other
    // file had succeeded.
    EXPECT_EQ(document->Save(&missing), -1);
    EXPECT_FALSE(document->IsRefValid());
}

namespace {

// A document window that counts the document's change notices.
class NoticeCountingWindow : public QxDocumentWindow
{
public:
    explicit NoticeCountingWindow(QxDocument* document)
        : QxDocumentWindow(BRect(20, 50, 200, 200), B_TITLED_WINDOW, 0, document)
    {
    }
    void MessageReceived(BMessage* message) override
    {
        // The notice is counted and goes no further; other messages keep their normal handling.
        // This runs in the window's own thread, while the test waits on the signal from another.
        if (message->what == TOVO_DOCUMENT_CHANGED)
            notices.Raise();
        else
            QxDocumentWindow::MessageReceived(message);
    }
    Signal notices;
};

} // namespace

TEST_F(TovoDocumentTest, SetBitmapTellsTheDocumentWindow)
{
    // A window needs a running application, so the whole body is handed to the helper instead of
    // running directly in the test.
    run_in_application([this] {
        TovoDocument* document = new TovoDocument(m_handler, nullptr);
        NoticeCountingWindow* window = new NoticeCountingWindow(document);
        // The message loop must be running, or the notices would stay in the queue and the waits
        // below would fail.
        window->Run();
        EXPECT_EQ(document->DocumentWindow(), window);
        BBitmap* picture = make_picture(40, 30);
        document->SetBitmap(picture, new BBitmap(picture));
        EXPECT_TRUE(window->notices.WaitFor(1));
        // The null source keeps the first picture, so this takes the re-sampling path, which has
        // to send a notice too. The count adds up, hence the wait for 2.
        document->SetBitmap(nullptr, make_picture(20, 15));
        EXPECT_TRUE(window->notices.WaitFor(2));
        // Quit requires the window to be locked, and it destroys the window, so the pointer must
        // not be used afterwards.
        if (window->Lock())
            window->Quit();
    });
}

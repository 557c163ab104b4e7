// What a document keeps beside its rubber: the clay, the lighting, the
// active tool, the brush and, when nothing else can bring it back, the
// picture; old documents, and documents with a damaged field, still open.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Bitmap.h>
#include <DecayFunction.h>
#include <Entry.h>
#include <Matter.h>
#include <Message.h>
#include <Transformer.h>

#include "Deformations.h"
#include "DocumentTestSupport.h"
#include "StandInHandlerTest.h"
#include "document/RubberCompression.h"
#include "document/TovoDocument.h"

namespace fs = std::filesystem;

namespace {

const uint32 kAllLayers = MATTER_LAYER_RUBBER | MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE;

class DocumentFieldsTest : public StandInHandlerTest
{
protected:
    DocumentFieldsTest() : StandInHandlerTest(true, "tovo-fields") {}

    // A document as a user leaves it: a picture opened without a file, a
    // twirled rubber, clay bumps, other light with the shadows off, the
    // Scalene tool and a sine brush.
    std::unique_ptr<TovoDocument> WorkedDocument()
    {
        auto document = std::make_unique<TovoDocument>(m_handler, nullptr);
        BBitmap* picture = make_picture(300, 200);
        document->SetBitmap(picture, new BBitmap(picture));
        Matter* matter = document->GetMatter();
        twirl_strokes(matter);
        float* clay = matter->GetClay();
        for (int32 j = 0; j < matter->ClayIntegerHeight(); j++)
            for (int32 i = 0; i < matter->ClayIntegerWidth(); i++) {
                float dx = i - 120.0f, dy = j - 90.0f;
                clay[j * matter->ClayIntegerWidth() + i] =
                    std::max(0.0f, 9.0f - (dx * dx + dy * dy) / 300.0f) + 0.001f * (i % 7);
            }
        illumination_t light = {0.4f, -0.6f, -0.7f, 1.3f, 1.1f, 0.9f,
                                0.3f, 0.35f, 0.4f,  0.6f, 0.25f};
        material_t material = {0.8f, 0.9f, 0.6f, 17};
        matter->SetIllumination(&light, &material, false);
        matter->SetLayerState(MATTER_LAYER_RUBBER | MATTER_LAYER_SURFACE);
        matter->RenderAll();
        document->SetActiveTransformer(tool_named(document.get(), "Scalene"));
        document->GetDecayFunction()->SetToSine();
        return document;
    }

    entry_ref Save(TovoDocument* document, const char* name)
    {
        std::string path = m_root + "/" + name;
        std::ofstream(path).close();
        entry_ref ref;
        EXPECT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
        EXPECT_EQ(document->Save(&ref), 0);
        return ref;
    }
};

std::vector<uint32> pixels_of(const BBitmap* bitmap)
{
    const uint32* bits = (const uint32*)bitmap->Bits();
    return std::vector<uint32>(bits, bits + bitmap->BitsLength() / 4);
}

// Over the cells a document stores: the image and one more column and row.
float largest_difference(Matter* a, Matter* b)
{
    float largest = 0;
    const int32 border = a->GetBorderSize();
    const int32 row = a->RubberIntegerWidth();
    for (int32 y = 0; y <= a->ImageIntegerHeight(); y++)
        for (int32 x = 0; x <= a->ImageIntegerWidth(); x++) {
            size_t i = (size_t)(y + border) * row + (x + border);
            largest = std::max(largest, std::abs(a->GetRubber()[i].x - b->GetRubber()[i].x));
            largest = std::max(largest, std::abs(a->GetRubber()[i].y - b->GetRubber()[i].y));
        }
    return largest;
}

// Saved, closed and opened again (as the editor window opens a document:
// the picture it carries, at the size the rubber was stored for), every
// part is as it was: the rubber within its 0.05 pixel steps, the clay
// exactly, the lighting and layers, the tool, the brush and the picture.
TEST_F(DocumentFieldsTest, SavedDocumentComesBackWithEverything)
{
    std::unique_ptr<TovoDocument> document = WorkedDocument();
    Matter* matter = document->GetMatter();
    entry_ref ref = Save(document.get(), "worked.tovo");

    TovoDocument opened(m_handler, &ref);
    ASSERT_TRUE(opened.IsRefValid());
    EXPECT_EQ(opened.TakeLoadProblems(), "");
    EXPECT_EQ(opened.StoredToolName(), "Scalene");
    BBitmap* picture = opened.TakeStoredPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(pixels_of(picture), pixels_of(document->GetOriginalBitmap()));
    opened.SetBitmap(picture, new BBitmap(picture));

    Matter* again = opened.GetMatter();
    ASSERT_NE(again, nullptr);
    EXPECT_LT(largest_difference(again, matter), 0.05f);
    size_t points = (size_t)matter->ClayIntegerWidth() * matter->ClayIntegerHeight();
    EXPECT_EQ(std::memcmp(again->GetClay(), matter->GetClay(), points * sizeof(float)), 0);
    illumination_t light, lightAgain;
    material_t material, materialAgain;
    matter->Illumination(&light, &material);
    again->Illumination(&lightAgain, &materialAgain);
    // The light's direction is normalised again as it goes in.
    const float* saved = &light.light_x;
    const float* read = &lightAgain.light_x;
    for (int k = 0; k < 11; k++)
        EXPECT_NEAR(read[k], saved[k], 1e-6f) << k;
    EXPECT_EQ(std::memcmp(&material, &materialAgain, sizeof material), 0);
    EXPECT_EQ(again->LayerState(), (uint32)(MATTER_LAYER_RUBBER | MATTER_LAYER_SURFACE));
    DecayFunction* brush = opened.GetDecayFunction();
    EXPECT_EQ(brush->Kind(), document->GetDecayFunction()->Kind());
    EXPECT_EQ(std::memcmp(brush->Samples(), document->GetDecayFunction()->Samples(),
                          sizeof(float) * brush->Length()),
              0);

    // What the reopened document shows is what its saver showed, but for
    // the rubber's steps: with the saver's rubber it is the same picture.
    std::copy(matter->GetRubber(),
              matter->GetRubber() +
                  (size_t)matter->RubberIntegerWidth() * matter->RubberIntegerHeight(),
              again->GetRubber());
    again->RenderAll();
    EXPECT_EQ(pixels_of(opened.GetWorkingBitmap()), pixels_of(document->GetWorkingBitmap()));

    // Saved again, the picture's bytes are the ones it was read with.
    BMessage first('Doc!'), second('Doc!');
    document->Archive(&first, true);
    opened.Archive(&second, true);
    const void* a = nullptr;
    const void* b = nullptr;
    ssize_t aSize = 0, bSize = 0;
    ASSERT_EQ(first.FindData("picture", B_RAW_TYPE, &a, &aSize), B_OK);
    ASSERT_EQ(second.FindData("picture", B_RAW_TYPE, &b, &bSize), B_OK);
    ASSERT_EQ(aSize, bSize);
    EXPECT_EQ(std::memcmp(a, b, (size_t)aSize), 0);
}

// A picture whose file changed size since the save: the clay is re-sampled
// to it as the rubber is (as the matter's re-sampling constructor does),
// not lost.
TEST_F(DocumentFieldsTest, ClayOfAnotherSizeIsResampledToThePicture)
{
    std::unique_ptr<TovoDocument> document = WorkedDocument();
    Matter* matter = document->GetMatter();
    entry_ref ref = Save(document.get(), "worked.tovo");

    TovoDocument opened(m_handler, &ref);
    ASSERT_TRUE(opened.IsRefValid());
    delete opened.TakeStoredPicture();
    BBitmap* larger = make_picture(450, 300);
    opened.SetBitmap(larger, new BBitmap(larger));
    EXPECT_EQ(opened.TakeLoadProblems(), "");

    Matter* again = opened.GetMatter();
    ASSERT_NE(again, nullptr);
    BBitmap* output = new BBitmap(larger);
    Matter expected(matter, (uint32*)larger->Bits(), (uint32*)output->Bits(), 450, 300);
    ASSERT_EQ(again->ClayIntegerWidth(), expected.ClayIntegerWidth());
    ASSERT_EQ(again->ClayIntegerHeight(), expected.ClayIntegerHeight());
    size_t points = (size_t)expected.ClayIntegerWidth() * expected.ClayIntegerHeight();
    EXPECT_EQ(std::memcmp(again->GetClay(), expected.GetClay(), points * sizeof(float)), 0);
    float highest = 0;
    for (size_t i = 0; i < points; i++)
        highest = std::max(highest, again->GetClay()[i]);
    EXPECT_GT(highest, 9.0f);
    delete output;
}

// The picture travels inside the document only when nothing else can bring
// it back.
TEST_F(DocumentFieldsTest, ThePictureTravelsWhenItHasNoFile)
{
    std::string existing = m_root + "/picture.png";
    std::ofstream(existing) << "a picture";
    struct Case
    {
        const char* name;
        std::string path;
        bool carried;
    } cases[] = {
        {"no file", "", true},
        {"a file", existing, false},
        {"a file that moved", m_root + "/moved.png", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TovoDocument document(m_handler, nullptr);
        BBitmap* picture = make_picture(40, 30);
        document.SetBitmap(picture, new BBitmap(picture));
        document.SetImagePath(c.path.empty() ? nullptr : c.path.c_str());
        BMessage archive('Doc!');
        ASSERT_EQ(document.Archive(&archive, true), B_OK);
        const void* data = nullptr;
        ssize_t size = 0;
        EXPECT_EQ(archive.FindData("picture", B_RAW_TYPE, &data, &size) == B_OK, c.carried);
    }

    // A picture filled with a colour is no longer its file's.
    TovoDocument filled(m_handler, nullptr);
    BBitmap* picture = make_picture(40, 30);
    filled.SetBitmap(picture, new BBitmap(picture));
    filled.SetImagePath(existing.c_str());
    filled.PictureChangedInPlace();
    EXPECT_EQ(filled.ImagePath().Path(), nullptr);
    BMessage archive('Doc!');
    filled.Archive(&archive, true);
    EXPECT_TRUE(archive.HasData("picture", B_RAW_TYPE));
}

// A document written before these fields (image path and rubber only)
// opens as it did: the default light, a flat clay, no tool named, the
// brush untouched, nothing reported.
TEST_F(DocumentFieldsTest, OldDocumentsOpenAsBefore)
{
    TovoDocument writer(m_handler, nullptr);
    BBitmap* picture = make_picture(300, 200);
    writer.SetBitmap(picture, new BBitmap(picture));
    twirl_strokes(writer.GetMatter());
    void* rubber = nullptr;
    uint32 size = 0;
    ASSERT_EQ(FlattenRubber(writer.GetMatter(), &rubber, &size), 0);
    BMessage old('Doc!');
    old.AddString("imagefile", "/some/where/picture.png");
    old.AddData("matter", B_RAW_TYPE, rubber, size, true, 1);
    std::free(rubber);

    TovoDocument fresh(m_handler, nullptr);
    TovoDocument opened(m_handler, nullptr);
    std::vector<float> brush(opened.GetDecayFunction()->Samples(),
                             opened.GetDecayFunction()->Samples() + 201);
    opened.UnArchive(&old);
    EXPECT_EQ(opened.TakeLoadProblems(), "");
    EXPECT_EQ(opened.StoredToolName(), "");
    EXPECT_FALSE(opened.HasStoredPicture());
    EXPECT_TRUE(opened.HasStoredRubber());
    BBitmap* again = make_picture(300, 200);
    opened.SetBitmap(again, new BBitmap(again));
    fresh.SetBitmap(make_picture(300, 200), make_picture(300, 200));
    Matter* matter = opened.GetMatter();
    EXPECT_EQ(matter->LayerState(), kAllLayers);
    illumination_t light, defaultLight;
    material_t material, defaultMaterial;
    matter->Illumination(&light, &material);
    fresh.GetMatter()->Illumination(&defaultLight, &defaultMaterial);
    EXPECT_EQ(std::memcmp(&light, &defaultLight, sizeof light), 0);
    EXPECT_EQ(std::memcmp(&material, &defaultMaterial, sizeof material), 0);
    size_t points = (size_t)matter->ClayIntegerWidth() * matter->ClayIntegerHeight();
    for (size_t i = 0; i < points; i++)
        ASSERT_EQ(matter->GetClay()[i], 0.0f);
    EXPECT_TRUE(std::equal(brush.begin(), brush.end(), opened.GetDecayFunction()->Samples()));
}

// Each added field damaged in its own way: the document names it in its
// report and leaves it out, and everything else comes back.
TEST_F(DocumentFieldsTest, ADamagedFieldIsLeftOutAndTheRestOpens)
{
    std::unique_ptr<TovoDocument> document = WorkedDocument();
    BMessage good('Doc!');
    ASSERT_EQ(document->Archive(&good, true), B_OK);
    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* name;
        const char* field;
        void (*damage)(BMessage* archive, float nan);
        const char* reported;
    } cases[] = {
        {"clay bytes", "clay",
         [](BMessage* m, float) {
             const void* data;
             ssize_t size;
             m->FindData("clay", B_RAW_TYPE, &data, &size);
             std::vector<uint8> bytes((const uint8*)data, (const uint8*)data + size);
             bytes[bytes.size() / 2] ^= 0xFF;
             m->ReplaceData("clay", B_RAW_TYPE, bytes.data(), (ssize_t)bytes.size());
         },
         "the clay"},
        {"clay of another type", "clay",
         [](BMessage* m, float) {
             m->RemoveName("clay");
             m->AddString("clay", "lumpy");
         },
         "the clay"},
        {"light without a key", "lighting",
         [](BMessage* m, float) {
             BMessage lighting;
             m->FindMessage("lighting", &lighting);
             lighting.RemoveName("hardness");
             m->ReplaceMessage("lighting", &lighting);
         },
         "the lighting"},
        {"light that is not a number", "lighting",
         [](BMessage* m, float nan) {
             BMessage lighting;
             m->FindMessage("lighting", &lighting);
             lighting.ReplaceFloat("I_p_g", nan);
             m->ReplaceMessage("lighting", &lighting);
         },
         "the lighting"},
        {"layers that are not the clay's", "lighting",
         [](BMessage* m, float) {
             BMessage lighting;
             m->FindMessage("lighting", &lighting);
             lighting.ReplaceInt32("layers", 9);
             m->ReplaceMessage("lighting", &lighting);
         },
         "the lighting"},
        {"brush of another length", "brush",
         [](BMessage* m, float) {
             BMessage brush;
             m->FindMessage("brush", &brush);
             brush.ReplaceInt32("length", 50);
             m->ReplaceMessage("brush", &brush);
         },
         "the brush"},
        {"brush samples that are not numbers", "brush",
         [](BMessage* m, float nan) {
             BMessage brush;
             m->FindMessage("brush", &brush);
             brush.ReplaceInt32("kind", 0);
             std::vector<float> samples(201, nan);
             brush.RemoveName("function");
             brush.AddData("function", B_RAW_TYPE, samples.data(), 201 * sizeof(float));
             m->ReplaceMessage("brush", &brush);
         },
         "the brush"},
        {"tool of another type", "tool",
         [](BMessage* m, float) {
             m->RemoveName("tool");
             m->AddInt32("tool", 3);
         },
         "the tool"},
        {"picture bytes", "picture",
         [](BMessage* m, float) {
             const char junk[] = "not a picture at all";
             m->RemoveName("picture");
             m->AddData("picture", B_RAW_TYPE, junk, sizeof junk);
         },
         "the picture inside it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BMessage damaged(good);
        c.damage(&damaged, nan);
        TovoDocument opened(m_handler, nullptr);
        opened.UnArchive(&damaged);
        EXPECT_EQ(opened.TakeLoadProblems(), c.reported);

        // The rest is there.
        EXPECT_TRUE(opened.HasStoredRubber());
        EXPECT_EQ(opened.StoredToolName(), std::strcmp(c.field, "tool") ? "Scalene" : "");
        BBitmap* picture = opened.TakeStoredPicture();
        EXPECT_EQ(picture != nullptr, std::strcmp(c.field, "picture") != 0);
        if (picture == nullptr)
            picture = make_picture(300, 200);
        opened.SetBitmap(picture, new BBitmap(picture));
        Matter* matter = opened.GetMatter();
        bool clayKept = std::strcmp(c.field, "clay") != 0;
        EXPECT_EQ(std::memcmp(matter->GetClay(), document->GetMatter()->GetClay(),
                              sizeof(float) * matter->ClayIntegerWidth() *
                                  matter->ClayIntegerHeight()) == 0,
                  clayKept);
        bool lightKept = std::strcmp(c.field, "lighting") != 0;
        EXPECT_EQ(matter->LayerState() == (MATTER_LAYER_RUBBER | MATTER_LAYER_SURFACE), lightKept);
        bool brushKept = std::strcmp(c.field, "brush") != 0;
        EXPECT_EQ(opened.GetDecayFunction()->Kind() == document->GetDecayFunction()->Kind(),
                  brushKept);
        EXPECT_EQ(opened.TakeLoadProblems(), "");
    }

    // Two damaged fields are named together; a field of a later writer is
    // passed by.
    BMessage both(good);
    cases[0].damage(&both, nan);
    cases[5].damage(&both, nan);
    both.AddString("sparkles", "a field of a later version");
    TovoDocument opened(m_handler, nullptr);
    opened.UnArchive(&both);
    EXPECT_EQ(opened.TakeLoadProblems(), "the clay and the brush");
}

} // namespace

namespace {

// A freeze mask with every kind of value: a frozen disc, a soft ramp, the
// rest free.
void paint_mask(Matter* matter)
{
    uint8* mask = matter->FreezeMask();
    const int32 w = matter->ImageIntegerWidth(), h = matter->ImageIntegerHeight();
    for (int32 y = 0; y < h; y++)
        for (int32 x = 0; x < w; x++) {
            const int32 dx = x - 100, dy = y - 80;
            uint8 value = dx * dx + dy * dy <= 900 ? 255 : 0;
            if (y > 150)
                value = (uint8)(x % 256);
            mask[(size_t)y * w + x] = value;
        }
}

std::vector<uint8> mask_of(const Matter* matter)
{
    const uint8* mask = matter->GetFreezeMask();
    if (mask == nullptr)
        return {};
    return std::vector<uint8>(mask, mask + (size_t)matter->ImageIntegerWidth() *
                                               matter->ImageIntegerHeight());
}

} // namespace

// The freeze mask is saved, compressed, and comes back bit for bit; a
// document without one saves none and opens without one; a damaged mask is
// named and left out while the rest opens.
TEST_F(DocumentFieldsTest, TheFreezeMaskIsKept)
{
    std::unique_ptr<TovoDocument> document = WorkedDocument();
    BMessage plain('Doc!');
    ASSERT_EQ(document->Archive(&plain, true), B_OK);
    type_code type;
    EXPECT_NE(plain.GetInfo("freeze", &type), B_OK);

    paint_mask(document->GetMatter());
    const std::vector<uint8> mask = mask_of(document->GetMatter());
    entry_ref ref = Save(document.get(), "frozen.tovo");
    BMessage saved('Doc!');
    ASSERT_EQ(document->Archive(&saved, true), B_OK);
    const void* data = nullptr;
    ssize_t size = 0;
    ASSERT_EQ(saved.FindData("freeze", B_RAW_TYPE, &data, &size), B_OK);
    EXPECT_LT((size_t)size, mask.size() / 4) << "compressed";

    TovoDocument opened(m_handler, &ref);
    ASSERT_TRUE(opened.IsRefValid());
    EXPECT_EQ(opened.TakeLoadProblems(), "");
    BBitmap* picture = opened.TakeStoredPicture();
    ASSERT_NE(picture, nullptr);
    opened.SetBitmap(picture, new BBitmap(picture));
    EXPECT_EQ(mask_of(opened.GetMatter()), mask);

    // Cut short: left out, named, the rest opens.
    BMessage damaged(saved);
    damaged.RemoveName("freeze");
    damaged.AddData("freeze", B_RAW_TYPE, data, size / 2);
    TovoDocument broken(m_handler, nullptr);
    ASSERT_EQ(broken.UnArchive(&damaged), 0);
    EXPECT_NE(broken.TakeLoadProblems().find("the freeze mask"), std::string::npos);
    BBitmap* again = broken.TakeStoredPicture();
    ASSERT_NE(again, nullptr);
    broken.SetBitmap(again, new BBitmap(again));
    EXPECT_EQ(broken.GetMatter()->GetFreezeMask(), nullptr);
}

// Freezing is part of the history (undo brings the mask back bit for bit,
// redo the change), and a new working size re-samples the mask with the
// rubber.
TEST_F(DocumentFieldsTest, TheFreezeMaskFollowsUndoAndTheWorkingSize)
{
    std::unique_ptr<TovoDocument> document = WorkedDocument();
    Matter* matter = document->GetMatter();
    document->UndoAction("Freeze");
    paint_mask(matter);
    ASSERT_TRUE(document->EndUndoAction());
    const std::vector<uint8> painted = mask_of(matter);

    document->UndoAction("Thaw all");
    matter->ThawAll();
    ASSERT_TRUE(document->EndUndoAction());
    EXPECT_EQ(matter->GetFreezeMask(), nullptr);
    ASSERT_TRUE(document->UndoStep());
    EXPECT_EQ(mask_of(document->GetMatter()), painted);
    ASSERT_TRUE(document->UndoStep());
    const std::vector<uint8> none = mask_of(document->GetMatter());
    EXPECT_TRUE(none.empty() || std::all_of(none.begin(), none.end(),
                                            [](uint8 v) { return v == 0; }));
    ASSERT_TRUE(document->RedoStep());
    EXPECT_EQ(mask_of(document->GetMatter()), painted);

    // Half the working size: the disc's centre stays frozen, its outside
    // free, the ramp keeps its values.
    BBitmap* half = new BBitmap(BRect(0, 0, 149, 99), B_RGB32);
    std::memset(half->Bits(), 0x80, (size_t)half->BitsLength());
    document->SetBitmap(nullptr, half);
    Matter* scaled = document->GetMatter();
    ASSERT_EQ(scaled->ImageIntegerWidth(), 150);
    const uint8* mask = scaled->GetFreezeMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask[40 * 150 + 50], 255);
    EXPECT_EQ(mask[10 * 150 + 10], 0);
    EXPECT_EQ(mask[40 * 150 + 80], 0);
    EXPECT_EQ(mask[90 * 150 + 20], painted[181 * 300 + 41]);
}

// The document's undo history: strokes and stamps of every kind undone and
// redone exactly, names, the dirty state against the saved file, the memory
// bound and light changes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Bitmap.h>
#include <Entry.h>
#include <Matter.h>
#include <Message.h>
#include <QxPreferenceView.h>
#include <TextControl.h>
#include <Transformer.h>
#include <clay/Illumination.h>

#include "Deformations.h"
#include "DocumentTestSupport.h"
#include "StandInHandlerTest.h"
#include "auxiliary/HistoryPreferenceView.h"
#include "document/DocumentHistory.h"
#include "document/TovoDocument.h"

namespace fs = std::filesystem;

namespace {

// The rubber and clay of a matter, to compare exactly.
struct Fields
{
    std::vector<rubber_t> rubber;
    std::vector<float> clay;
};

Fields fields_of(Matter* matter)
{
    Fields fields;
    const rubber_t* rubber = matter->GetRubber();
    fields.rubber.assign(rubber, rubber + size_t(matter->RubberIntegerWidth()) *
                                              size_t(matter->RubberIntegerHeight()));
    const float* clay = matter->GetClay();
    fields.clay.assign(clay, clay + size_t(matter->ClayIntegerWidth()) *
                                        size_t(matter->ClayIntegerHeight()));
    return fields;
}

bool same_fields(const Fields& a, const Fields& b)
{
    return a.rubber.size() == b.rubber.size() && a.clay.size() == b.clay.size() &&
           std::memcmp(a.rubber.data(), b.rubber.data(), a.rubber.size() * sizeof(rubber_t)) == 0 &&
           std::memcmp(a.clay.data(), b.clay.data(), a.clay.size() * sizeof(float)) == 0;
}

std::string label(char* text)
{
    std::unique_ptr<char[]> owned(text);
    return text != nullptr ? std::string(text) : std::string("(none)");
}

class DocumentHistoryTest : public StandInHandlerTest
{
protected:
    DocumentHistoryTest() : StandInHandlerTest(true, "tovo-history") {}

    std::unique_ptr<TovoDocument> Document(int32 width, int32 height)
    {
        auto document = std::make_unique<TovoDocument>(m_handler, nullptr);
        BBitmap* picture = make_picture(width, height);
        document->SetBitmap(picture, new BBitmap(picture));
        return document;
    }

    // One user action on the document, named as the canvas names it.
    static void Act(TovoDocument* document, const char* name, void (*action)(TovoDocument*))
    {
        document->UndoAction(name);
        action(document);
        document->EndUndoAction();
    }

    // Saves the document into a new file of the test folder.
    void Save(TovoDocument* document)
    {
        std::string path = m_root + "/saved.tovo";
        std::ofstream(path).close();
        entry_ref ref;
        ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
        ASSERT_EQ(document->Save(&ref), 0);
    }
};

void twirl(TovoDocument* document)
{
    rubber_stroke(document->GetMatter(), RubberStroke::twirl, 40, 40, 120, 90, 0.6f);
}

void stamp(TovoDocument* document)
{
    tool_named(document, "Ellipsoid")->Operation(150, 60, nullptr);
}

void nothing(TovoDocument*) {}

} // namespace

// Fifty strokes and stamps of every tool, on a photo-sized picture, some
// reaching over the edges into the rubber's border: undoing all of them
// passes through every state they went through, redoing all of them too,
// exactly.
TEST_F(DocumentHistoryTest, FiftyMixedStrokesUndoAndRedoExactly)
{
    const int32 size = 1024;
    std::unique_ptr<TovoDocument> document = Document(size, size);
    Matter* matter = document->GetMatter();
    ASSERT_EQ(matter->InitStatus(), 0);
    Transformer* untovo = tool_named(document.get(), "UnTovo");
    Transformer* scalene = tool_named(document.get(), "Scalene");
    Transformer* ellipsoid = tool_named(document.get(), "Ellipsoid");
    ASSERT_TRUE(untovo != nullptr && scalene != nullptr && ellipsoid != nullptr);

    std::vector<Fields> states = {fields_of(matter)};
    std::vector<std::string> names;
    std::chrono::steady_clock::duration commitTime{};
    uint32 seed = 12345;
    auto next = [&seed](int32 range) {
        seed = seed * 1103515245u + 12345u;
        // From a little outside the image, so that some strokes reach into
        // the border.
        return float(int32((seed >> 8) % uint32(range + 80)) - 40);
    };
    for (int32 i = 0; i < 50; i++) {
        float x0 = next(size), y0 = next(size), x1 = next(size), y1 = next(size);
        document->UndoAction(("step " + std::to_string(i)).c_str());
        switch (i % 6) {
        case 0:
            rubber_stroke(matter, RubberStroke::twirl, x0, y0, x1, y1, 0.8f);
            break;
        case 1:
            rubber_stroke(matter, RubberStroke::zoom, x0, y0, x1, y1, 1.4f);
            break;
        case 2:
            rubber_stroke(matter, RubberStroke::move, x0, y0, x1, y1, 12);
            break;
        case 3:
            // UnTovo along the stroke, pulling part of the deformation back.
            for (int32 k = 0; k <= 10; k++)
                untovo->Operation(x0 + (x1 - x0) * k / 10, y0 + (y1 - y0) * k / 10, nullptr);
            break;
        case 4:
            scalene->Operation(std::clamp(x0, 0.0f, size - 1.0f), std::clamp(y0, 0.0f, size - 1.0f),
                               nullptr);
            break;
        case 5:
            ellipsoid->Operation(std::clamp(x0, 0.0f, size - 1.0f),
                                 std::clamp(y0, 0.0f, size - 1.0f), nullptr);
            break;
        }
        auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(document->EndUndoAction()) << "step " << i << " changed nothing";
        commitTime += std::chrono::steady_clock::now() - start;
        states.push_back(fields_of(matter));
        names.push_back("step " + std::to_string(i));
    }
    DocumentHistory* history = document->History();
    EXPECT_EQ(history->CountSteps(), 50);
    std::printf("History of 50 mixed steps on %d x %d: %zu bytes in the steps (%.1f MB), "
                "%zu bytes of baseline (%.1f MB), bound %zu MB\n",
                size, size, history->Bytes(), history->Bytes() / 1048576.0,
                history->BaselineBytes(), history->BaselineBytes() / 1048576.0,
                history->Limit() >> 20);
    // Figures for the notes, not limits: what ending a step costs (the
    // comparison with the baseline), and how long a recovery write holds the
    // document's lock (the archive).
    // (The first archive also compresses the picture, which has no file.)
    double archiveTimes[2];
    for (double& archiveTime : archiveTimes) {
        auto start = std::chrono::steady_clock::now();
        BMessage archive;
        document->ArchiveCopy(&archive, nullptr);
        archiveTime =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    std::printf("Ending a step: %.2f ms on average; archiving the document: %.1f ms, then "
                "%.1f ms\n",
                std::chrono::duration<double, std::milli>(commitTime).count() / 50, archiveTimes[0],
                archiveTimes[1]);

    for (int32 i = 49; i >= 0; i--) {
        EXPECT_EQ(label(document->LastUndoOperation()), "Undo " + names[i]);
        ASSERT_TRUE(document->UndoStep());
        ASSERT_TRUE(same_fields(fields_of(matter), states[i])) << "after undoing step " << i;
    }
    EXPECT_FALSE(document->UndoStep());
    EXPECT_EQ(document->LastUndoOperation(), nullptr);
    for (int32 i = 0; i < 50; i++) {
        EXPECT_EQ(label(document->LastRedoOperation()), "Redo " + names[i]);
        ASSERT_TRUE(document->RedoStep());
        ASSERT_TRUE(same_fields(fields_of(matter), states[i + 1])) << "after redoing step " << i;
    }
    EXPECT_FALSE(document->RedoStep());
}

// Undo and redo render again only what the step put back (the rubber's
// pixels with their neighbours, the clay's with its shadow band), and the
// picture is what a render of everything gives.
TEST_F(DocumentHistoryTest, UndoneStepsShowWhatAWholeRenderShows)
{
    std::unique_ptr<TovoDocument> document = Document(300, 200);
    Matter* matter = document->GetMatter();
    ASSERT_EQ(matter->InitStatus(), 0);
    const size_t pixels = (size_t)300 * 200;
    auto expect_whole_render = [&](const char* when) {
        const uint32* output = matter->GetOutputImage();
        std::vector<uint32> shown(output, output + pixels);
        matter->RenderAll();
        EXPECT_TRUE(std::equal(shown.begin(), shown.end(), output)) << when;
    };
    Act(document.get(), "Twirl", twirl);
    Act(document.get(), "Stamp", stamp);
    Act(document.get(), "Twirl", [](TovoDocument* d) {
        rubber_stroke(d->GetMatter(), RubberStroke::twirl, 130, 50, 200, 80, 0.5f);
        tool_named(d, "Ellipsoid")->Operation(60, 150, nullptr);
    });
    // A real stroke ends in full quality; these test strokes do not.
    matter->RenderAll();
    for (const char* when : {"undo 3", "undo 2", "undo 1"}) {
        ASSERT_TRUE(document->UndoStep());
        expect_whole_render(when);
    }
    for (const char* when : {"redo 1", "redo 2", "redo 3"}) {
        ASSERT_TRUE(document->RedoStep());
        expect_whole_render(when);
    }
}

// The document is dirty exactly when it differs from its saved state, in
// whatever order the user goes back and forth.
TEST_F(DocumentHistoryTest, DirtyExactlyWhenDifferentFromTheSavedState)
{
    std::unique_ptr<TovoDocument> document = Document(300, 200);
    TovoDocument* d = document.get();
    EXPECT_FALSE(d->IsDirty());
    // A press that changes nothing is no step and leaves the document clean.
    Act(d, "Nothing", nothing);
    EXPECT_FALSE(d->IsDirty());
    EXPECT_EQ(d->History()->CountSteps(), 0);

    struct Move
    {
        const char* what;
        bool dirty;
    } moves[] = {
        {"twirl", true},
        {"undo", false},
        {"redo", true},
        {"save", false},
        {"stamp", true},
        {"undo", false},
        {"undo", true},
        {"redo", false},
        {"redo", true},
        {"undo", false},
        // A new step after an undo replaces the undone one; the saved state
        // before it stays within reach.
        {"twirl", true},
        {"undo", false},
        {"redo", true},
    };
    for (const Move& move : moves) {
        std::string what = move.what;
        if (what == "twirl")
            Act(d, "Twirl", twirl);
        else if (what == "stamp")
            Act(d, "Stamp", stamp);
        else if (what == "undo")
            d->UndoStep();
        else if (what == "redo")
            d->RedoStep();
        else if (what == "save")
            Save(d);
        EXPECT_EQ(d->IsDirty(), move.dirty) << "after " << what;
    }

    // A new step after undoing past the saved state: the saved state can
    // never come back.
    Save(d);
    d->UndoStep();
    Act(d, "Stamp", stamp);
    EXPECT_TRUE(d->IsDirty());
    d->UndoStep();
    EXPECT_TRUE(d->IsDirty());
    EXPECT_EQ(label(d->LastRedoOperation()), "Redo Stamp");
}

// The bound drops the oldest steps first; what is left still undoes
// exactly, and the saved state before the dropped steps is gone for good.
TEST_F(DocumentHistoryTest, BoundDropsTheOldestStepsFirst)
{
    std::unique_ptr<TovoDocument> document = Document(300, 200);
    TovoDocument* d = document.get();
    Matter* matter = d->GetMatter();
    std::vector<Fields> states = {fields_of(matter)};
    for (int32 i = 0; i < 6; i++) {
        d->UndoAction(("twirl " + std::to_string(i)).c_str());
        rubber_stroke(matter, RubberStroke::twirl, 40 + 30 * i, 50, 60 + 30 * i, 150, 0.5f);
        ASSERT_TRUE(d->EndUndoAction());
        states.push_back(fields_of(matter));
    }
    DocumentHistory* history = d->History();
    ASSERT_EQ(history->CountSteps(), 6);
    const size_t all = history->Bytes();
    // Room for about half of them.
    history->SetLimit(all / 2);
    EXPECT_LE(history->Bytes(), all / 2);
    const int32 kept = history->CountSteps();
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 6);
    for (int32 i = 5; i >= 6 - kept; i--) {
        EXPECT_EQ(label(d->LastUndoOperation()), "Undo twirl " + std::to_string(i));
        ASSERT_TRUE(d->UndoStep());
        EXPECT_TRUE(same_fields(fields_of(matter), states[i]));
    }
    EXPECT_FALSE(d->UndoStep());
    // The new document was clean before the first twirl, which is gone.
    EXPECT_TRUE(d->IsDirty());

    // With everything undone, the bound takes the farthest redo steps: what
    // is left still redoes exactly.
    while (d->RedoStep()) {
    }
    while (d->UndoStep()) {
    }
    const int32 first = 6 - kept;
    history->SetLimit(history->Bytes() / 2);
    const int32 left = history->CountSteps();
    EXPECT_LT(left, kept);
    for (int32 i = 0; i < left; i++) {
        ASSERT_TRUE(d->RedoStep());
        EXPECT_TRUE(same_fields(fields_of(matter), states[first + i + 1]));
    }
    EXPECT_FALSE(d->RedoStep());

    // A step larger than the whole bound is not kept.
    history->SetLimit(1024);
    EXPECT_EQ(history->CountSteps(), 0);
    Act(d, "Twirl", twirl);
    EXPECT_EQ(history->CountSteps(), 0);
    EXPECT_LE(history->Bytes(), size_t(1024));
}

// A light change is a step of its own; undoing it gives back the light, the
// material and the clay's layers, and leaves the fields alone.
TEST_F(DocumentHistoryTest, LightChangesAreStepsOfTheirOwn)
{
    std::unique_ptr<TovoDocument> document = Document(300, 200);
    TovoDocument* d = document.get();
    Matter* matter = d->GetMatter();
    Act(d, "Stamp", stamp);
    illumination_t before;
    material_t beforeMaterial;
    matter->Illumination(&before, &beforeMaterial);
    Fields fields = fields_of(matter);

    d->UndoAction("Light");
    illumination_t light = {0.6f, -0.48f, -0.64f, 0.9f, 0.8f, 0.7f, 0.2f, 0.3f, 0.1f, 0.5f, 0.6f};
    material_t material = {0.8f, 0.7f, 0.3f, 20};
    matter->SetIllumination(&light, &material, true);
    ASSERT_TRUE(d->EndUndoAction());
    illumination_t after;
    material_t afterMaterial;
    matter->Illumination(&after, &afterMaterial);

    EXPECT_EQ(label(d->LastUndoOperation()), "Undo Light");
    ASSERT_TRUE(d->UndoStep());
    illumination_t now;
    material_t nowMaterial;
    matter->Illumination(&now, &nowMaterial);
    // The matter keeps its light's direction normalised: given back, it may
    // round in the last place.
    EXPECT_NEAR(now.light_x, before.light_x, 1e-6);
    EXPECT_NEAR(now.light_y, before.light_y, 1e-6);
    EXPECT_NEAR(now.light_z, before.light_z, 1e-6);
    EXPECT_EQ(std::memcmp(&now.I_p_r, &before.I_p_r, sizeof now - 3 * sizeof(float)), 0);
    EXPECT_EQ(std::memcmp(&nowMaterial, &beforeMaterial, sizeof nowMaterial), 0);
    EXPECT_TRUE(same_fields(fields_of(matter), fields));
    EXPECT_EQ(label(d->LastUndoOperation()), "Undo Stamp");

    ASSERT_TRUE(d->RedoStep());
    matter->Illumination(&now, &nowMaterial);
    EXPECT_NEAR(now.light_x, after.light_x, 1e-6);
    EXPECT_NEAR(now.light_y, after.light_y, 1e-6);
    EXPECT_EQ(now.I_a_g, after.I_a_g);
    EXPECT_EQ(nowMaterial.exponent, afterMaterial.exponent);

    // The illumination editor's switch of the clay's layers is a light
    // change too; the rubber's layer is left alone.
    const uint32 layers = matter->LayerState();
    d->UndoAction("Light");
    matter->SetLayerState(layers & ~MATTER_LAYER_SHADOW);
    ASSERT_TRUE(d->EndUndoAction());
    EXPECT_TRUE(d->IsDirty());
    ASSERT_TRUE(d->UndoStep());
    EXPECT_EQ(matter->LayerState(), layers);
    ASSERT_TRUE(d->RedoStep());
    EXPECT_EQ(matter->LayerState(), layers & ~MATTER_LAYER_SHADOW);
}

// A new picture (or a fill) is a step too: undoing it gives back the images
// and the matter with everything done on them, redoing it the new ones, and
// the strokes on either side undo as before. A new working scale starts a
// new history.
TEST_F(DocumentHistoryTest, NewPicturesAreStepsThatKeepTheOldOnes)
{
    std::unique_ptr<TovoDocument> document = Document(300, 200);
    TovoDocument* d = document.get();
    Act(d, "Twirl", twirl);
    Fields twirled = fields_of(d->GetMatter());
    BBitmap* oldWorking = d->GetWorkingBitmap();
    BBitmap* oldSource = d->GetOriginalBitmap();

    d->UndoAction("Picture");
    BBitmap* picture = make_picture(320, 240);
    d->SetBitmap(picture, new BBitmap(picture));
    BBitmap* newWorking = d->GetWorkingBitmap();
    EXPECT_EQ(d->History()->CountSteps(), 2);
    EXPECT_EQ(label(d->LastUndoOperation()), "Undo Picture");
    EXPECT_TRUE(d->IsDirty());
    Act(d, "Stamp", stamp);
    Fields stamped = fields_of(d->GetMatter());

    struct Move
    {
        bool redo;
        int32 width;
        const Fields* fields; // null: not compared
        const char* next;     // the undo label afterwards
    } moves[] = {
        {false, 320, nullptr, "Undo Picture"}, {false, 300, &twirled, "Undo Twirl"},
        {true, 320, nullptr, "Undo Picture"},  {true, 320, &stamped, "Undo Stamp"},
        {false, 320, nullptr, "Undo Picture"}, {false, 300, &twirled, "Undo Twirl"},
    };
    for (const Move& move : moves) {
        ASSERT_TRUE(move.redo ? d->RedoStep() : d->UndoStep());
        Matter* matter = d->GetMatter();
        EXPECT_EQ(matter->ImageIntegerWidth(), move.width);
        EXPECT_EQ(d->GetWorkingBitmap(), move.width == 300 ? oldWorking : newWorking);
        EXPECT_EQ(matter->GetOutputImage(), (uint32*)d->GetWorkingBitmap()->Bits());
        for (int32 i = 0; i < d->CountTransformers(); i++) {
            EXPECT_EQ(d->TransformerAt(i)->GetMatter(), matter);
        }
        if (move.fields != nullptr) {
            EXPECT_TRUE(same_fields(fields_of(matter), *move.fields));
        }
        EXPECT_EQ(label(d->LastUndoOperation()), move.next);
    }
    EXPECT_EQ(d->GetOriginalBitmap(), oldSource);
    // A fill keeps the source's size but makes new images; the old ones
    // come back with an undo.
    d->UndoAction("Fill");
    d->SetBitmap(new BBitmap(oldSource), new BBitmap(oldWorking));
    EXPECT_NE(d->GetOriginalBitmap(), oldSource);
    EXPECT_EQ(label(d->LastUndoOperation()), "Undo Fill");
    ASSERT_TRUE(d->UndoStep());
    EXPECT_EQ(d->GetWorkingBitmap(), oldWorking);
    EXPECT_EQ(d->GetOriginalBitmap(), oldSource);
    EXPECT_TRUE(same_fields(fields_of(d->GetMatter()), twirled));
}

// A new working scale is a step too, one for a series of scalings, which
// leaves the document as clean or as dirty as it was; the source stays
// shared.
TEST_F(DocumentHistoryTest, ScalingsInARowAreOneStepThatKeepsTheDocumentClean)
{
    std::unique_ptr<TovoDocument> document = Document(300, 200);
    TovoDocument* d = document.get();
    BBitmap* source = d->GetOriginalBitmap();
    BBitmap* working = d->GetWorkingBitmap();
    Act(d, "Twirl", twirl);
    Fields twirled = fields_of(d->GetMatter());
    Save(d);
    for (int32 width : {150, 200, 250})
        d->SetBitmap(nullptr, make_picture(width, width * 2 / 3));
    EXPECT_EQ(d->GetMatter()->ImageIntegerWidth(), 250);
    EXPECT_EQ(d->GetOriginalBitmap(), source);
    EXPECT_EQ(d->History()->CountSteps(), 2);
    EXPECT_EQ(label(d->LastUndoOperation()), "Undo Scale");
    EXPECT_FALSE(d->IsDirty());
    Act(d, "Stamp", stamp);
    EXPECT_TRUE(d->IsDirty());

    struct Move
    {
        bool redo;
        int32 width;
        bool dirty;
    } moves[] = {
        {false, 250, false}, {false, 300, false}, {false, 300, true},
        {true, 300, false},  {true, 250, false},  {true, 250, true},
    };
    for (const Move& move : moves) {
        ASSERT_TRUE(move.redo ? d->RedoStep() : d->UndoStep());
        EXPECT_EQ(d->GetMatter()->ImageIntegerWidth(), move.width);
        EXPECT_EQ(d->IsDirty(), move.dirty);
        EXPECT_EQ(d->GetOriginalBitmap(), source);
    }
    ASSERT_TRUE(d->UndoStep());
    ASSERT_TRUE(d->UndoStep());
    EXPECT_EQ(d->GetWorkingBitmap(), working);
    EXPECT_TRUE(same_fields(fields_of(d->GetMatter()), twirled));
}

// The bound is the handler's setting, in megabytes; 256 without one.
TEST_F(DocumentHistoryTest, BoundIsTheHandlersSetting)
{
    EXPECT_EQ(Document(40, 30)->History()->Limit(), size_t(256) << 20);
    BMessage setting;
    setting.AddInt32(TOVO_HISTORY_MEMORY_KEY, 64);
    m_handler->SetPreference(&setting, false);
    std::unique_ptr<TovoDocument> document = Document(300, 200);
    EXPECT_EQ(document->History()->Limit(), size_t(64) << 20);
    // A change of the setting reaches open documents with their next step.
    setting.ReplaceInt32(TOVO_HISTORY_MEMORY_KEY, 32);
    m_handler->SetPreference(&setting, false);
    Act(document.get(), "Twirl", twirl);
    EXPECT_EQ(document->History()->Limit(), size_t(32) << 20);
}

// The handler's preferences page edits the setting: numbers are brought
// within 1..65536, text that is no number keeps what was there.
TEST_F(DocumentHistoryTest, PreferencesPageEditsTheBound)
{
    QxPreferenceView* page = new HistoryPreferenceView(m_handler);
    EXPECT_STREQ(page->Name(), "Undo");
    auto* field = dynamic_cast<BTextControl*>(page->FindView("undomemory"));
    ASSERT_NE(field, nullptr);
    m_handler->StartEditing();
    page->RefreshFromPreferences();
    EXPECT_STREQ(field->Text(), "256");
    struct Case
    {
        const char* typed;
        int32 stored;
    } cases[] = {{"64", 64}, {"abc", 64}, {"12x", 64}, {"0", 1}, {"999999", 65536}, {"512", 512}};
    for (const Case& c : cases) {
        field->SetText(c.typed);
        page->StoreToPreferences();
        EXPECT_EQ(m_handler->PreferencesToEdit()->GetInt32(TOVO_HISTORY_MEMORY_KEY, -1), c.stored)
            << c.typed;
    }
    delete page;
}

// The freeze mask is undone too, also where a step dropped it whole (thawing
// everything) or made it first.
TEST_F(DocumentHistoryTest, FreezeMaskChangesAreSteps)
{
    std::unique_ptr<TovoDocument> document = Document(300, 200);
    TovoDocument* d = document.get();
    Matter* matter = d->GetMatter();
    ASSERT_EQ(matter->GetFreezeMask(), nullptr);
    auto mask_of = [matter] {
        const uint8* mask = matter->GetFreezeMask();
        const size_t size = size_t(matter->ImageIntegerWidth()) * matter->ImageIntegerHeight();
        return mask != nullptr ? std::vector<uint8>(mask, mask + size)
                               : std::vector<uint8>(size, 0);
    };
    const std::vector<uint8> none = mask_of();

    d->UndoAction("Freeze Stroke");
    uint8* mask = matter->FreezeMask();
    ASSERT_NE(mask, nullptr);
    for (int32 y = 40; y < 90; y++)
        for (int32 x = 100; x < 180; x++)
            mask[y * 300 + x] = 255;
    ASSERT_TRUE(d->EndUndoAction());
    const std::vector<uint8> frozen = mask_of();
    Act(d, "Thaw All", [](TovoDocument* document) { document->GetMatter()->ThawAll(); });
    EXPECT_EQ(matter->GetFreezeMask(), nullptr);

    struct Move
    {
        bool redo;
        const std::vector<uint8>* mask;
    } moves[] = {
        {false, &frozen}, {false, &none}, {true, &frozen}, {true, &none}, {false, &frozen}};
    for (const Move& move : moves) {
        ASSERT_TRUE(move.redo ? d->RedoStep() : d->UndoStep());
        EXPECT_TRUE(mask_of() == *move.mask);
    }
}

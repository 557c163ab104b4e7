// The shape editors hand their edits over to the tool under the document's
// lock: a stroke, which holds that lock from press to release, stamps one
// shape from its first stamp to its last, and sees the edit once it is done.

#include <algorithm>
#include <atomic>
#include <functional>
#include <ostream>
#include <thread>
#include <vector>

#include <Locker.h>
#include <Matter.h>
#include <QxAddOnEditorWindow.h>
#include <QxPreferenceOwner.h>

#include "ShapeEditorTestSupport.h"

// For the form shaders' inline accessors.
#include "../ellipsoid/EllipsoidDirectShader.h"
#include "../scalene/ScaleneDirectShader.h"

namespace {

// A drag on a tool's form preview, and where the shape it leaves presses
// clay that the tool's default shape does not.
struct HandOverCase
{
    const char* tool;
    const char* form;
    // The press in the editor window, then the pointer's places, held down
    // at each and let go at the last.
    BPoint from;
    std::vector<BPoint> path;
    // What the preview shows of the edit: it changes with every step.
    std::function<float(QxDirectShader*)> shown;
    // An offset from a stamp's centre inside the edited shape only.
    BPoint probe;
    // Changes an archive of the tool so that the preview shows another
    // value: a parameter set other than the defaults.
    std::function<void(BMessage*)> edit;
};

const HandOverCase kCases[] = {
    // Vertex 1 of the default triangle, (17.3, 10), dragged outwards.
    {"Scalene",
     "Scalene Form",
     BPoint(87, 106),
     {BPoint(90, 108), BPoint(93, 110), BPoint(96, 112)},
     [](QxDirectShader* form) { return static_cast<ScaleneDirectShader*>(form)->VertexX(1); },
     BPoint(19.5f, 12.5f),
     [](BMessage* archive) { archive->ReplacePoint("vertex_1", BPoint(25, 14)); }},
    // The right end of the long axis (the footprint's 34.6 of 40) pulled
    // out: the footprint reaches 50.
    {"Ellipsoid",
     "Ellipsoid Form",
     BPoint(105, 96),
     {BPoint(110, 96), BPoint(115, 96), BPoint(120, 96)},
     [](QxDirectShader* form) { return static_cast<EllipsoidDirectShader*>(form)->Shape().l1; },
     BPoint(42.5f, 0.5f),
     [](BMessage* archive) { archive->ReplaceFloat("l1", 60); }},
};

// Names the case in gtest's messages.
void PrintTo(const HandOverCase& c, std::ostream* os)
{
    *os << c.tool;
}

const BPoint kStampCentre(50, 50);

// The tool's archive, flattened: two are equal when the tool kept its
// parameters.
std::vector<char> archived(Transformer* tool)
{
    BMessage archive;
    tool->Archive(&archive, true);
    std::vector<char> bytes((size_t)archive.FlattenedSize());
    archive.Flatten(bytes.data(), (ssize_t)bytes.size());
    return bytes;
}

// A stroke's stamps at the centre of a fresh clay, one after the other: the
// clay each leaves.
std::vector<std::vector<float>> stamps(Transformer* tool, ToolMatter* scene, int32 count)
{
    const size_t cells =
        (size_t)scene->matter->ClayIntegerWidth() * scene->matter->ClayIntegerHeight();
    std::vector<std::vector<float>> result;
    for (int32 k = 0; k < count; k++) {
        std::fill(scene->matter->GetClay(), scene->matter->GetClay() + cells, 0.0f);
        tool->Operation(kStampCentre.x, kStampCentre.y, nullptr);
        result.emplace_back(scene->matter->GetClay(), scene->matter->GetClay() + cells);
    }
    return result;
}

// The clay one stamp leaves at the probe.
float pressed_at_probe(Transformer* tool, const HandOverCase& c)
{
    ToolMatter scene(100, 100, 0);
    tool->SetMatter(scene.matter.get());
    stamps(tool, &scene, 1);
    return scene.Clay(kStampCentre.x + c.probe.x, kStampCentre.y + c.probe.y);
}

class ShapeHandOver : public testing::TestWithParam<HandOverCase>
{
protected:
    // The tool, given the document's lock as a document gives it.
    void SetUp() override
    {
        ASSERT_GE(file.image, 0) << get_add_on_load_error();
        BTestInput::SetPointer(BPoint(0, 0), 0, 0);
        tool = file.Make();
        ASSERT_NE(tool, nullptr);
        tool->SetDocumentLock(&document);
    }
    void TearDown() override { BTestInput::SetPointer(BPoint(0, 0), 0, 0); }

    // Presses the form at from on a thread of its own, as the host's press
    // thread would, with the pointer held down there.
    std::thread press(EditorWindow* shown, const HandOverCase& c)
    {
        shown->window->Lock();
        QxDirectDrawer* drawer = shown->view->DirectDrawerUnderMouse(c.from, false);
        BPoint screen = shown->view->ConvertToScreen(c.from);
        shown->window->Unlock();
        EXPECT_EQ(drawer, shown->Shader(c.form));
        BTestInput::SetPointer(screen, B_PRIMARY_MOUSE_BUTTON, 0);
        return std::thread(
            [drawer, c] { drawer->MouseDown(c.from, B_PRIMARY_MOUSE_BUTTON, 1, 0); });
    }
    // Moves the pointer to place (held down when held) and waits until the
    // preview shows a value other than before.
    bool step(EditorWindow* shown, const HandOverCase& c, BPoint place, bool held, float* before)
    {
        shown->window->Lock();
        BPoint screen = shown->view->ConvertToScreen(place);
        QxDirectShader* form = shown->Shader(c.form);
        shown->window->Unlock();
        BTestInput::SetPointer(screen, held ? (uint32)B_PRIMARY_MOUSE_BUTTON : 0u, 0);
        float now = *before;
        bool moved = wait_until_locked(shown->window, [&] {
            now = c.shown(form);
            return now != *before;
        });
        *before = now;
        return moved;
    }

    // What the form shows of the edit now.
    float shown_now(EditorWindow* shown)
    {
        shown->window->Lock();
        float value = GetParam().shown(shown->Shader(GetParam().form));
        shown->window->Unlock();
        return value;
    }

    LoadedTool file{GetParam().tool};
    BLocker document{"document_lock"};
    std::unique_ptr<Transformer> tool;
};

} // namespace

// The test holds the document's lock as a stroke would while the form is
// dragged and let go: the preview shows the edit, the tool keeps its shape
// until the "stroke" ends, then takes the edited one, which it archives and
// stamps.
TEST_P(ShapeHandOver, AnEditWaitsForTheStrokeThenReachesTheTool)
{
    const HandOverCase& c = GetParam();
    run_in_application([&] {
        const std::vector<char> before = archived(tool.get());
        EditorWindow shown(tool.get());
        ASSERT_NE(shown.editor, nullptr);

        ASSERT_TRUE(document.Lock());
        float value = shown_now(&shown);
        std::thread pressing = press(&shown, c);
        // One step to the end of the path, let go there: the edit's
        // hand-over then waits for the lock.
        EXPECT_TRUE(step(&shown, c, c.path.back(), false, &value));
        EXPECT_TRUE(archived(tool.get()) == before) << "the shape changed under the stroke";
        document.Unlock();
        pressing.join();

        BMessage after;
        tool->Archive(&after, true);
        EXPECT_TRUE(archived(tool.get()) != before) << "the edit did not reach the tool";
        std::unique_ptr<Transformer> fresh = file.Make();
        std::unique_ptr<Transformer> restored = file.Make(&after);
        EXPECT_EQ(pressed_at_probe(fresh.get(), c), 0);
        EXPECT_GT(pressed_at_probe(tool.get(), c), 0);
        EXPECT_GT(pressed_at_probe(restored.get(), c), 0);
        shown.Close();
    });
}

// Strokes of several stamps run one after another while the form is
// dragged: every stamp of a stroke leaves the same clay (under the thread
// sanitizer, the editor's writes and the stroke's reads never race).
TEST_P(ShapeHandOver, EveryStampOfAStrokeSeesOneShape)
{
    const HandOverCase& c = GetParam();
    run_in_application([&] {
        ToolMatter scene(100, 100, 0);
        tool->SetMatter(scene.matter.get());
        EditorWindow shown(tool.get());
        ASSERT_NE(shown.editor, nullptr);

        std::atomic<bool> dragging{true};
        std::atomic<int32> strokes{0}, torn{0};
        std::thread stroking([&] {
            while (dragging.load()) {
                {
                    BAutolock stroke(document);
                    std::vector<std::vector<float>> clay = stamps(tool.get(), &scene, 4);
                    for (const std::vector<float>& stamp : clay)
                        if (stamp != clay.front())
                            torn++;
                    strokes++;
                }
                // The lock is not fair: a pause between strokes, as a
                // user's, lets the editor's hand-over in.
                snooze(1000);
            }
        });
        float value = shown_now(&shown);
        std::thread pressing = press(&shown, c);
        for (size_t k = 0; k < c.path.size(); k++)
            EXPECT_TRUE(step(&shown, c, c.path[k], k + 1 < c.path.size(), &value)) << k;
        pressing.join();
        dragging = false;
        stroking.join();
        EXPECT_GT(strokes.load(), 0);
        EXPECT_EQ(torn.load(), 0);
        EXPECT_GT(pressed_at_probe(tool.get(), c), 0);
        shown.Close();
    });
}

// A change an editor window makes to the tool as a whole, on the window's
// thread with the window locked.
struct WindowChange
{
    const char* name;
    // The tool has the edited set when the window opens; it gets it once
    // the window is open.
    bool editedAtOpening;
    bool editedAfterOpening;
    // The item chosen in the settings triangle's menu; none: Revert.
    const char* menuItem;
    // The tool ends with the edited set (else with the defaults).
    bool endsEdited;
};

const WindowChange kWindowChanges[] = {
    {"Revert", false, true, nullptr, false},
    {"stored set", false, false, "Edited", true},
    {"Defaults", true, false, "Defaults", false},
};

// The test holds the document's lock as a stroke would while the tool's
// editor window reverts, or while a set is chosen in its settings menu: the
// window goes on, the tool and its editor keep the shape until the "stroke"
// ends, then the tool takes the new one and the editor shows it.
TEST_P(ShapeHandOver, AWindowChangeWaitsForTheStrokeThenReachesTheTool)
{
    const HandOverCase& c = GetParam();
    run_in_application([&] {
        BMessage edited;
        tool->Archive(&edited, true);
        c.edit(&edited);
        entry_ref ref;
        QxPreferenceOwner owner(&ref);
        BMessage sets;
        sets.AddMessage("Edited", &edited);
        owner.SetPreference(&sets, true);
        BMessage owned;
        owned.AddPointer(QX_PREFERENCE_OWNER_KEY, &owner);

        for (const WindowChange& change : kWindowChanges) {
            SCOPED_TRACE(change.name);
            std::unique_ptr<Transformer> edits = file.Make(&owned);
            edits->SetDocumentLock(&document);
            // What the tool archives with either set.
            const std::vector<char> defaults = archived(edits.get());
            ASSERT_EQ(edits->UnArchive(&edited), 0);
            const std::vector<char> editedBytes = archived(edits.get());
            ASSERT_TRUE(editedBytes != defaults);
            if (!change.editedAtOpening)
                edits->SetDefaultParameters();

            auto* window = new QxAddOnEditorWindow(edits.get(), false);
            ASSERT_TRUE(wait_until_locked(window, [&] { return !window->IsHidden(); }));
            if (change.editedAfterOpening) {
                ASSERT_EQ(edits->UnArchive(&edited), 0);
                window->PostMessage(QX_EDITOR_UPDATE);
            }
            ASSERT_EQ(BTestInput::WaitForWindow(window), B_OK);
            window->Lock();
            auto* view = static_cast<QxBitmapView*>(window->EditorView()->FindView("qxbitmapview"));
            auto* form = static_cast<QxDirectShader*>(view->FindDirectDrawer(c.form));
            const float shownBefore = c.shown(form);
            window->Unlock();
            const std::vector<char> before = archived(edits.get());
            const std::vector<char>& after = change.endsEdited ? editedBytes : defaults;
            ASSERT_TRUE(before != after);

            std::atomic<bool> answered{false};
            BTestInput::AnswerMenus([&](const std::vector<std::string>& items) {
                auto found = std::find(items.begin(), items.end(), change.menuItem);
                answered = true;
                return found == items.end() ? (int32)-1 : (int32)(found - items.begin());
            });
            ASSERT_TRUE(document.Lock());
            if (change.menuItem == nullptr) {
                window->PostMessage(QX_EDITOR_REVERT);
            } else {
                EXPECT_EQ(BTestInput::MouseDown(window, BPoint(226, 15)), B_OK);
                EXPECT_EQ(BTestInput::MouseUp(window, BPoint(226, 15)), B_OK);
                EXPECT_TRUE(wait_until([&] { return answered.load(); }));
            }
            // The window has done with what it was asked.
            EXPECT_EQ(BTestInput::WaitForWindow(window), B_OK);
            EXPECT_TRUE(archived(edits.get()) == before) << "the shape changed under the stroke";
            window->Lock();
            EXPECT_EQ(c.shown(form), shownBefore);
            window->Unlock();
            document.Unlock();
            BTestInput::AnswerMenus(nullptr);

            EXPECT_TRUE(wait_until([&] { return archived(edits.get()) == after; }))
                << "the change did not reach the tool";
            EXPECT_TRUE(wait_until_locked(window, [&] { return c.shown(form) != shownBefore; }))
                << "the editor does not show it";
            window->Lock();
            window->Quit();
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Tools, ShapeHandOver, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HandOverCase>& info) {
                             return std::string(info.param.tool);
                         });

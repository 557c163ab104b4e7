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
};

const HandOverCase kCases[] = {
    // Vertex 1 of the default triangle, (17.3, 10), dragged outwards.
    {"Scalene",
     "Scalene Form",
     BPoint(87, 106),
     {BPoint(90, 108), BPoint(93, 110), BPoint(96, 112)},
     [](QxDirectShader* form) { return static_cast<ScaleneDirectShader*>(form)->VertexX(1); },
     BPoint(19.5f, 12.5f)},
    // The right end of the long axis (the footprint's 34.6 of 40) pulled
    // out: the footprint reaches 50.
    {"Ellipsoid",
     "Ellipsoid Form",
     BPoint(105, 96),
     {BPoint(110, 96), BPoint(115, 96), BPoint(120, 96)},
     [](QxDirectShader* form) { return static_cast<EllipsoidDirectShader*>(form)->Shape().l1; },
     BPoint(42.5f, 0.5f)},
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

INSTANTIATE_TEST_SUITE_P(Tools, ShapeHandOver, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HandOverCase>& info) {
                             return std::string(info.param.tool);
                         });

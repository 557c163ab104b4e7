// The warp tools' editor in a window: one slider per value, showing the
// tool's values within their ranges; a press on a slider changes the tool
// at once; Initialize shows values changed elsewhere.

#include <cmath>
#include <string>

#include <widgets/QxDDValueSlider.h>

#include "ShapeEditorTestSupport.h"

namespace {

// Each tool's values in editor order, with their ranges.
struct Value
{
    // The name the value has in the tool's archive; the test both reads and writes the value under
    // it.
    const char* key;
    // Whole numbers that a float holds exactly, so the test can compare them with EXPECT_EQ and
    // needs no tolerance.
    float minimum, maximum, standard;
};

struct ToolValues
{
    const char* tool;
    // The position counts: entry i is checked against the drawer named "value_i".
    std::vector<Value> values;
};

const ToolValues kTools[] = {
    {"Translate", {{"strength", 0, 100, 100}}},
    {"Move", {{"strength", 0, 100, 100}}},
    {"Twirl", {{"strength", 0, 100, 100}, {"rate", 5, 720, 180}}},
    {"Zoom", {{"strength", 0, 100, 100}, {"rate", 5, 400, 60}}},
    {"Push", {{"strength", 0, 100, 50}}},
    {"Smooth", {{"strength", 0, 100, 50}}},
};

// Reads a value back through the tool's own archive. A missing key gives NAN, which equals
// nothing, so a comparison with it fails instead of passing by chance.
float archived(Transformer* tool, const char* key)
{
    BMessage archive;
    tool->Archive(&archive, true);
    return archive.GetFloat(key, NAN);
}

} // namespace

TEST(RubberToolEditor, SlidersShowAndChangeTheValues)
{
    BTestInput::SetPointer(BPoint(0, 0), 0, 0);
    for (const ToolValues& entry : kTools) {
        // A failed ASSERT returns from this lambda only, so the loop still goes on to the next
        // tool.
        run_in_application([&] {
            SCOPED_TRACE(entry.tool);
            LoadedTool file(entry.tool);
            ASSERT_GE(file.image, 0) << get_add_on_load_error();
            std::unique_ptr<Transformer> tool = file.Make();
            ASSERT_NE(tool, nullptr);
            EditorWindow window(tool.get());
            ASSERT_NE(window.editor, nullptr);
            ASSERT_NE(window.view, nullptr);
            ASSERT_TRUE(window.window->Lock());
            EXPECT_NE(window.view->FindDirectDrawer("menu"), nullptr);
            EXPECT_NE(window.view->FindDirectDrawer("reporter"), nullptr);
            // One past the last index must find nothing: Twirl has value_0 and value_1, so value_2
            // must not exist.
            EXPECT_EQ(window.view->FindDirectDrawer(
                          ("value_" + std::to_string(entry.values.size())).c_str()),
                      nullptr);
            std::vector<QxDDValueSlider*> sliders;
            for (size_t i = 0; i < entry.values.size(); i++) {
                // The cast is unchecked, so a drawer named value_N has to be a QxDDValueSlider.
                auto* slider = static_cast<QxDDValueSlider*>(
                    window.view->FindDirectDrawer(("value_" + std::to_string(i)).c_str()));
                ASSERT_NE(slider, nullptr) << i;
                EXPECT_EQ(slider->Minimum(), entry.values[i].minimum);
                EXPECT_EQ(slider->Maximum(), entry.values[i].maximum);
                EXPECT_EQ(slider->FloatValue(), entry.values[i].standard);
                sliders.push_back(slider);
            }
            window.window->Unlock();

            // A press at the left end of each track sets the value to its least.
            for (size_t i = 0; i < sliders.size(); i++) {
                // The lock is held just to read the track and given up before the press, because
                // the window's own thread needs it to handle the input.
                ASSERT_TRUE(window.window->Lock());
                BRect track = sliders[i]->TrackFrame();
                window.window->Unlock();
                // One unit inside the left edge, at mid-height: a track from (10, 0) to (110, 8)
                // is pressed at (11, 4).
                BPoint left(track.left + 1, (track.top + track.bottom) / 2);
                window.Press(left, left);
                const char* key = entry.values[i].key;
                // The press is handled in another thread, so the tool's value is waited for, not
                // read at once.
                EXPECT_TRUE(wait_until_locked(window.window, [&] {
                    return archived(tool.get(), key) == entry.values[i].minimum;
                })) << key;
            }

            // Values given elsewhere (an archive, as Revert does) show again.
            BMessage archive;
            // Every slider now stands at its minimum, so each standard value is a visible change:
            // Twirl's rate goes from 5 back to 180.
            for (const Value& value : entry.values)
                archive.AddFloat(value.key, value.standard);
            ASSERT_TRUE(window.window->Lock());
            tool->UnArchive(&archive);
            // UnArchive is called on the tool alone; the sliders are compared only after the
            // editor has taken the values over.
            window.editor->Initialize();
            for (size_t i = 0; i < sliders.size(); i++)
                EXPECT_EQ(sliders[i]->FloatValue(), entry.values[i].standard);
            window.window->Unlock();
            window.Close();
        });
    }
}

TEST(RubberToolEditor, UnTovoHasNoEditor)
{
    LoadedTool file("UnTovo");
    std::unique_ptr<Transformer> tool = file.Make();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetEditor(), nullptr);
}

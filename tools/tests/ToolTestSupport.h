#pragma once

// Loading the built tool add-ons through the platform, and a canvas whose
// pointer the test drives, for the tool tests.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <DecayFunction.h>
#include <Entry.h>
#include <IMP_Distances.h>
#include <Matter.h>
#include <Message.h>
#include <TestInput.h>
#include <Transformer.h>
#include <TransformerCanvas.h>
#include <View.h>
#include <image.h>

// One loaded add-on file and its entry points.
struct LoadedTool
{
    explicit LoadedTool(const char* name) : path(std::string(TOVO_ADDONS_DIR) + "/" + name)
    {
        image = load_add_on(path.c_str());
        if (image < 0)
            return;
        get_image_symbol(image, "Instantiate", B_SYMBOL_TYPE_TEXT, (void**)&instantiate);
        get_image_symbol(image, "AddOnLoaded", B_SYMBOL_TYPE_TEXT, (void**)&loaded);
        get_image_symbol(image, "Info", B_SYMBOL_TYPE_DATA, (void**)&info);
        if (loaded != nullptr) {
            get_ref_for_path(path.c_str(), &ref);
            loaded(&ref);
        }
    }
    ~LoadedTool()
    {
        if (image >= 0)
            unload_add_on(image);
    }

    // A new tool from the archive, as a transformer.
    std::unique_ptr<Transformer> Make(BMessage* archive = nullptr)
    {
        if (instantiate == nullptr)
            return nullptr;
        return std::unique_ptr<Transformer>(dynamic_cast<Transformer*>(instantiate(archive)));
    }

    // An exported symbol of the add-on by its exact name.
    void* Symbol(const char* name, int32 type = B_SYMBOL_TYPE_ANY)
    {
        void* address = nullptr;
        if (get_image_symbol(image, name, type, &address) != B_OK)
            return nullptr;
        return address;
    }

    std::string path;
    image_id image = -1;
    entry_ref ref;
    QxAddOn* (*instantiate)(BMessage*) = nullptr;
    void (*loaded)(entry_ref*) = nullptr;
    BMessage** info = nullptr;
};

// A canvas that shows the image part bounds inside frame, in a host view at
// the screen's origin, and whose pointer follows a script: before each read
// of the mouse the test's user moves it to the next step (the last one
// repeats) through the platform's pointer hook, and the read goes through the
// host view's GetMouse as a real canvas's does. Steps are in image
// coordinates; the canvas turns them into screen coordinates.
class ScriptedCanvas : public TransformerCanvas
{
public:
    struct Step
    {
        float x, y;
        uint32 buttons;
        // A pen's pressure; a mouse's is 1.
        float pressure = 1;
    };

    ScriptedCanvas(BRect bounds, BRect frame, uint32 modifiers = 0)
        : m_bounds(bounds), m_frame(frame), m_modifiers(modifiers),
          m_host(BRect(0, 0, 1023, 767), "host", B_FOLLOW_NONE, 0)
    {
    }
    ~ScriptedCanvas() override { BTestInput::SetPointer(BPoint(0, 0), 0, 0); }

    void Script(std::vector<Step> steps)
    {
        m_steps = std::move(steps);
        m_next = 0;
        reads = 0;
    }

    BRect CanvasBounds() const override { return m_bounds; }
    BRect CanvasFrame() const override { return m_frame; }
    void InvalidateCanvas(BRect r, bool updateNow) override
    {
        invalidated.push_back(r);
        EXPECT_TRUE(updateNow);
    }
    void GetHostMouse(BPoint* where, uint32* buttons) override
    {
        reads++;
        if (matter != nullptr)
            speedFlags.push_back(matter->SpeedFlag());
        Step step = m_steps.empty() ? Step{0, 0, 0} : m_steps[m_next];
        if (m_next + 1 < m_steps.size())
            m_next++;
        BTestInput::SetPointer(
            BPoint(step.x - m_bounds.left + m_frame.left, step.y - m_bounds.top + m_frame.top),
            step.buttons, m_modifiers, step.pressure);
        m_host.GetMouse(where, buttons, false);
    }

    // Invalidated rectangles, in host view coordinates.
    std::vector<BRect> invalidated;
    // The speed flag of matter at each mouse read.
    Matter* matter = nullptr;
    std::vector<bool> speedFlags;
    int reads = 0;

private:
    BRect m_bounds;
    BRect m_frame;
    uint32 m_modifiers;
    BView m_host;
    std::vector<Step> m_steps;
    size_t m_next = 0;
};

// A profile of full strength up to distance radius, 0 beyond: the brush
// radius is radius.
inline std::unique_ptr<DecayFunction> flat_profile(float radius)
{
    auto profile = std::make_unique<DecayFunction>(201);
    profile->SetTop(BPoint(radius, 1));
    profile->SetBottom(BPoint(radius + 1, 0));
    profile->SetToLinear();
    return profile;
}

inline IMP_Distances* tool_distances()
{
    static IMP_Distances s_distances(201);
    return &s_distances;
}

// A matter over a random picture, border 200 as in the document.
struct ToolMatter
{
    ToolMatter(int32 w, int32 h, uint32 layers, uint32 seed = 7)
        : width(w), height(h), input((size_t)w * h), output(input.size(), 0)
    {
        std::mt19937 random(seed);
        for (uint32& pixel : input)
            pixel = random() | 0xFF000000;
        matter = std::make_unique<Matter>(input.data(), output.data(), w, h, 200, tool_distances());
        matter->SetLayerState(layers);
        matter->RenderClay(matter->ImageBounds());
    }

    rubber_t& Cell(int32 x, int32 y)
    {
        int32 b = matter->GetBorderSize();
        return matter->GetRubber()[(size_t)(y + b) * matter->RubberIntegerWidth() + (x + b)];
    }
    // The clay point at (x, y), both half-integers.
    float& Clay(float x, float y)
    {
        return matter
            ->GetClay()[(size_t)(int32)(y + 0.5f) * matter->ClayIntegerWidth() + (int32)(x + 0.5f)];
    }
    uint32 In(int32 x, int32 y) const { return input[(size_t)y * width + x]; }
    uint32 Out(int32 x, int32 y) const { return output[(size_t)y * width + x]; }

    int32 width, height;
    std::vector<uint32> input, output;
    std::unique_ptr<Matter> matter;
};

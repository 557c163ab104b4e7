/*
 * Builds a rubber tool's parameter panel from its description and passes slider changes on to the
 * tool. The constructor lays out one label and slider per value, and AttachedToWindow makes this
 * view the target of their messages. MessageReceived then writes each new value into the tool,
 * while Initialize goes the other way and copies the tool's values back into the sliders.
 */
#include "RubberToolEditor.h"

#include <cmath>
#include <cstdio>

#include <Message.h>
#include <Window.h>

#include <QxAddOnPreferenceSetMenuView.h>
#include <host/QxBitmapView.h>
#include <widgets/QxDDString.h>
#include <widgets/QxDDTriangle.h>
#include <widgets/QxDDValueSlider.h>

#include "RubberTool.h"
#include "ToolEditorParts.h"

namespace {

const float kWidth = 259;
// Rows of a label and a slider under the title.
const float kFirstRow = 36;
const float kRowHeight = 38;

// The height follows the number of values: three rows give 36 + 3 * 38 + 22 = 172, the last 22
// leaving room for the help line.
BRect editor_frame(const RubberTool* tool)
{
    const float rows = (float)tool->Description().parameterCount;
    return BRect(0, 0, kWidth, kFirstRow + rows * kRowHeight + 22);
}

} // namespace

RubberToolEditor::RubberToolEditor(RubberTool* tool)
    : QxAddOnEditorView(editor_frame(tool), "rubbertooleditor", tool), m_tool(tool)
{
    SetViewColor(B_TRANSPARENT_COLOR);
    BRect bounds = Bounds();
    m_view = new QxBitmapView(bounds, "qxbitmapview", ResizingMode(), B_WILL_DRAW);
    const rubber_tool_description& description = tool->Description();
    add_tool_editor_title(m_view, description.info.name);

    BFont font = tool_editor_font(12);
    // The bound of 3 is the size of m_sliders; slots without a value stay null, which the other
    // methods check for.
    for (int32 i = 0; i < description.parameterCount && i < 3; i++) {
        const rubber_tool_parameter& parameter = description.parameters[i];
        const float top = kFirstRow + (float)i * kRowHeight;
        QxDDString* label = new QxDDString(BPoint(8, top), "label", parameter.label, nullptr, &font,
                                           QXCOLOR_BLACK, B_ALIGN_LEFT);
        m_view->AddDirectDrawer(label);
        BMessage* message = new BMessage(RUBBER_TOOL_VALUE);
        // The index travels in the slider's own message, so a single case in MessageReceived
        // serves every slider.
        message->AddInt32("index", i);
        char name[32];
        std::snprintf(name, sizeof name, "value_%d", (int)i);
        QxDDValueSlider* slider = new QxDDValueSlider(
            BRect(8, top + 17, bounds.right - 8, top + 33), name, message,
            QxColor{206, 188, 170, 255}, QxColor{160, 150, 140, 255}, QxColor{240, 220, 150, 255},
            QxColor{90, 80, 70, 255}, QXCOLOR_BLACK);
        slider->SetLimits(parameter.minimum, parameter.maximum);
        slider->SetFloatValue(tool->Value(i));
        slider->SetHelpText(parameter.help);
        m_view->AddDirectDrawer(slider);
        m_sliders[i] = slider;
    }

    m_menu = add_tool_editor_menu(m_view, bounds.Width());
    m_reporter = add_tool_editor_reporter(m_view, BPoint(8, bounds.bottom - 18));
    AddChild(m_view);
}

RubberToolEditor::~RubberToolEditor() = default;

QxDDValueSlider* RubberToolEditor::Slider(int32 index) const
{
    return index >= 0 && index < 3 ? m_sliders[index] : nullptr;
}

void RubberToolEditor::AttachedToWindow()
{
    QxAddOnEditorView::AttachedToWindow();
    // Targets are set here and not in the constructor because the view belongs to a window's
    // looper only once it is attached.
    m_menu->SetTarget(this);
    for (QxDDValueSlider* slider : m_sliders)
        if (slider != nullptr)
            slider->SetTarget(this);
}

void RubberToolEditor::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case RUBBER_TOOL_VALUE:
        // Both fallbacks are values that SetValue ignores, so a message lacking either field
        // leaves the tool unchanged.
        m_tool->SetValue(message->GetInt32("index", -1), message->GetFloat("value", NAN));
        break;
    case TOOL_EDITOR_SETTINGS: {
        // The triangle's frame is in m_view's coordinates, so m_view has to do the conversion to
        // the screen.
        BPoint where = m_view->ConvertToScreen(m_menu->Frame().LeftTop());
        QxAddOnPreferenceSetMenuView::ShowPreferenceSetsMenu(where, AddOn(), Window());
        break;
    }
    default:
        QxAddOnEditorView::MessageReceived(message);
        break;
    }
}

void RubberToolEditor::ApplyChanges() {}

void RubberToolEditor::Initialize()
{
    for (int32 i = 0; i < 3; i++)
        if (m_sliders[i] != nullptr)
            m_sliders[i]->SetFloatValue(m_tool->Value(i));
}

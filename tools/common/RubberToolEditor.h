#pragma once

#include <QxAddOnEditorView.h>

class QxBitmapView;
class QxDDString;
class QxDDTriangle;
class QxDDValueSlider;
class RubberTool;

// Sent by a value slider of the rubber tool editor: "index" (int32), the
// value's index, and "value" (float).
#define RUBBER_TOOL_VALUE 'RTvl'

// The parameter editor of a rubber tool: one host view "qxbitmapview" over
// the editor holding the tool's title on its plate, a label and a value
// slider per value ("value_<index>"), the settings triangle that opens the
// tool's parameter-set menu ("Defaults", stored sets) and the reporter line
// with the help texts. A slider's change reaches the tool at once, so
// ApplyChanges has nothing left to do.
//
// The tool outlives the editor. Used with its window locked; the sliders'
// drags run on the host's press threads and lock the window themselves.
class RubberToolEditor : public QxAddOnEditorView
{
public:
    explicit RubberToolEditor(RubberTool* tool);
    ~RubberToolEditor() override;

    void AttachedToWindow() override;
    // RUBBER_TOOL_VALUE sets the value; TOOL_EDITOR_SETTINGS opens the
    // parameter-set menu at the triangle.
    void MessageReceived(BMessage* message) override;
    void ApplyChanges() override;
    // Shows the tool's current values.
    void Initialize() override;

    QxBitmapView* HostView() const { return m_view; }
    QxDDValueSlider* Slider(int32 index) const;

private:
    RubberTool* m_tool;
    QxBitmapView* m_view;
    QxDDTriangle* m_menu;
    QxDDString* m_reporter;
    QxDDValueSlider* m_sliders[3] = {};
};

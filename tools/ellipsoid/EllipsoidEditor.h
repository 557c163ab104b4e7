#pragma once

#include "ShapeEditorView.h"

class EllipsoidShape;
class QxAddOn;
class EllipsoidDirectShader;
class EllipsoidWritingModeDirectShader;

// The Ellipsoid tool's parameter editor: the shared shape-editor panel with
// the title "Ellipsoid", the form preview "Ellipsoid Form" and the
// writing-mode preview "Writing Mode". Edits reach the tool when a drag ends
// (the form) or at once (the writing mode); ApplyChanges has nothing left to
// do.
//
// tool and shape are the same tool (Ellipsoid), as an add-on and as a shape.
// The tool outlives the editor. Used with its window locked.
class EllipsoidEditor : public ShapeEditorView
{
public:
    EllipsoidEditor(BRect frame, const char* name, QxAddOn* tool, EllipsoidShape* shape);
    ~EllipsoidEditor() override;

    // Shows the tool's current parameters: the form takes the semi-axes and
    // the axis, half the height pressed out or in by the depth's sign.
    void Initialize() override;

    EllipsoidDirectShader* FormShader() const { return m_form; }
    EllipsoidWritingModeDirectShader* WritingModeShader() const { return m_writing_mode; }

private:
    EllipsoidEditor(BRect frame, const char* name, QxAddOn* tool, EllipsoidShape* shape,
                    EllipsoidDirectShader* form, EllipsoidWritingModeDirectShader* writingMode);

    EllipsoidShape* m_tool;
    EllipsoidDirectShader* m_form;
    EllipsoidWritingModeDirectShader* m_writing_mode;
};

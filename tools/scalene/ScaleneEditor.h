#pragma once

#include "ShapeEditorView.h"

class QxAddOn;
class ScaleneShape;
class ScaleneDirectShader;
class ScaleneWritingModeDirectShader;

// The Scalene tool's parameter editor: the shared shape-editor panel with
// the title "Scalene", the form preview "Scalene Form" and the writing-mode
// preview "Writing Mode". The previews edit copies of their own: vertex
// edits are handed over to the tool as they happen, depth and ratio drags
// when they end, the writing mode at once; ApplyChanges has nothing left to
// do.
//
// tool and shape are the same tool (Scalene), as an add-on and as a shape.
// The tool outlives the editor. Used with its window locked.
class ScaleneEditor : public ShapeEditorView
{
public:
    ScaleneEditor(BRect frame, const char* name, QxAddOn* tool, ScaleneShape* shape);
    ~ScaleneEditor() override;

    // Shows the tool's current polygon, depth, ratio and mode.
    void Initialize() override;

    ScaleneDirectShader* FormShader() const { return m_form; }
    ScaleneWritingModeDirectShader* WritingModeShader() const { return m_writing_mode; }

private:
    ScaleneEditor(BRect frame, const char* name, QxAddOn* tool, ScaleneDirectShader* form,
                  ScaleneWritingModeDirectShader* writingMode);

    ScaleneDirectShader* m_form;
    ScaleneWritingModeDirectShader* m_writing_mode;
};

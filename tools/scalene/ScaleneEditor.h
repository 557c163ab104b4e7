#pragma once

#include "ShapeEditorView.h"

class Scalene;
class ScaleneDirectShader;
class ScaleneWritingModeDirectShader;

// The Scalene tool's parameter editor: the shared shape-editor panel with
// the title "Scalene", the form preview "Scalene Form" and the writing-mode
// preview "Writing Mode". Vertex edits change the tool's arrays as they
// happen, depth and ratio drags reach the tool when they end, the writing
// mode at once; ApplyChanges has nothing left to do.
//
// The tool outlives the editor. Used with its window locked.
class ScaleneEditor : public ShapeEditorView
{
public:
    ScaleneEditor(BRect frame, const char* name, Scalene* tool);
    ~ScaleneEditor() override;

    // Shows the tool's current polygon, depth, ratio and mode.
    void Initialize() override;

    ScaleneDirectShader* FormShader() const { return m_form; }
    ScaleneWritingModeDirectShader* WritingModeShader() const { return m_writing_mode; }

private:
    ScaleneEditor(BRect frame, const char* name, Scalene* tool, ScaleneDirectShader* form,
                  ScaleneWritingModeDirectShader* writingMode);

    Scalene* m_tool;
    ScaleneDirectShader* m_form;
    ScaleneWritingModeDirectShader* m_writing_mode;
};

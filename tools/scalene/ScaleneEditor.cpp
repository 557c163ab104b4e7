/*
 * Builds the form and writing-mode previews on one ScaleneShape, hands both to the shared panel
 * and fills them from the tool. The public constructor makes the previews and the private one
 * stores them, so the base class and the members hold the same objects. Initialize can run again
 * after the tool's values change and reloads both previews.
 */
#include "ScaleneEditor.h"

#include "ScaleneDirectShader.h"
#include "ScaleneWritingModeDirectShader.h"

namespace {

const rgb_color kPreviewColour = {230, 216, 152, 255};

ScaleneDirectShader* new_form(ScaleneShape* tool)
{
    auto* shader =
        new ScaleneDirectShader(BRect(6, 32, 134, 160), "Scalene Form", kPreviewColour, tool);
    shader->SetParameters(kPreviewColour, 0.4949f, -0.4949f, -0.7f, 0.2f);
    shader->SetHelpText("Scalene Form\n"
                        "Drag a corner: move it. Drag the centre: the depth.\n"
                        "Drag elsewhere: turn the shape.\n"
                        "Shift + click: add a corner. Shift + drag the centre: plateau.\n"
                        "Ctrl + click a corner: remove it.");
    return shader;
}

ScaleneWritingModeDirectShader* new_writing_mode(ScaleneShape* tool)
{
    auto* shader = new ScaleneWritingModeDirectShader(BRect(154, 32, 218, 80), "Writing Mode",
                                                      kPreviewColour, tool);
    shader->SetParameters(kPreviewColour, 0.4949f, -0.4949f, -0.7f, 0.2f);
    return shader;
}

} // namespace

ScaleneEditor::ScaleneEditor(BRect frame, const char* name, QxAddOn* tool, ScaleneShape* shape)
    : ScaleneEditor(frame, name, tool, new_form(shape), new_writing_mode(shape))
{
}

ScaleneEditor::ScaleneEditor(BRect frame, const char* name, QxAddOn* tool,
                             ScaleneDirectShader* form, ScaleneWritingModeDirectShader* writingMode)
    : ShapeEditorView(frame, name, tool, "Scalene", form, writingMode), m_form(form),
      m_writing_mode(writingMode)
{
    // Needs m_form and m_writing_mode set. Called from a constructor, this runs the class's own
    // Initialize, not an override further down.
    Initialize();
}

ScaleneEditor::~ScaleneEditor() = default;

void ScaleneEditor::Initialize()
{
    m_form->TakeToolParameters();
    // Replaces the light direction from new_form; the writing-mode preview keeps (0.4949, -0.4949,
    // -0.7).
    m_form->SetParameters(kPreviewColour, 0.7f, 0, -0.7f, 0.2f);
    m_writing_mode->ShowToolWritingMode();
    InvalidateAll();
}

/*
 * Builds the editor's two previews on one tool and fills them from it. The public constructor
 * creates both and passes them to the private one, which gives them to ShapeEditorView and keeps
 * them under their own types for Initialize. Initialize copies the tool's state into the previews
 * and can be run again whenever the tool's parameters have changed.
 */
#include "EllipsoidEditor.h"

#include "EllipsoidDirectShader.h"
#include "EllipsoidShape.h"
#include "EllipsoidWritingModeDirectShader.h"

namespace {

const rgb_color kPreviewColour = {230, 216, 152, 255};

EllipsoidDirectShader* new_form(EllipsoidShape* tool)
{
    auto* form =
        new EllipsoidDirectShader(BRect(6, 32, 134, 160), "Ellipsoid Form", kPreviewColour, tool);
    form->SetHelpText("Ellipsoid Form\n"
                      "Drag an end of an axis: its length.\n"
                      "Drag the centre: the depth (past flat: bump or dent).\n"
                      "Drag outside the shape: turn it.");
    return form;
}

EllipsoidWritingModeDirectShader* new_writing_mode(EllipsoidShape* tool)
{
    auto* shader = new EllipsoidWritingModeDirectShader(BRect(154, 32, 218, 80), "Writing Mode",
                                                        kPreviewColour, tool);
    shader->SetParameters(kPreviewColour, 0.4949f, -0.4949f, -0.7f, 0.2f);
    return shader;
}

} // namespace

EllipsoidEditor::EllipsoidEditor(BRect frame, const char* name, QxAddOn* tool,
                                 EllipsoidShape* shape)
    : EllipsoidEditor(frame, name, tool, shape, new_form(shape), new_writing_mode(shape))
{
}

// The previews arrive as arguments because the base class needs them before this class's members
// exist.
EllipsoidEditor::EllipsoidEditor(BRect frame, const char* name, QxAddOn* tool,
                                 EllipsoidShape* shape, EllipsoidDirectShader* form,
                                 EllipsoidWritingModeDirectShader* writingMode)
    : ShapeEditorView(frame, name, tool, "Ellipsoid", form, writingMode), m_tool(shape),
      m_form(form), m_writing_mode(writingMode)
{
    // Called from a constructor, this runs this class's Initialize, not an override further down.
    Initialize();
}

EllipsoidEditor::~EllipsoidEditor() = default;

void EllipsoidEditor::Initialize()
{
    m_form->SetShape(ellipsoid_form_of(m_tool->CopyShape()));
    m_form->SetParameters(kPreviewColour, 0.7f, 0, -0.7f, 0.2f);
    m_writing_mode->ShowToolWritingMode();
    // Comes last, so that the redraw shows the values just set.
    InvalidateAll();
}

/*
 * Runs the brush that eases rubber back towards the identity while the mouse is dragged. SetMatter
 * describes the matter's rubber and staging buffer, and the input and output lists point at those
 * descriptors. MouseDown polls the pointer and calls Operation for each brush position, which
 * stages a blend with RDP_blend_to_id and has the matter commit and render it. SetMatter must
 * therefore have run for the current matter before Operation can do anything.
 */
#include "UnTovo.h"

#include <DecayFunction.h>
#include <Matter.h>
#include <OS.h>

#include "RubberPrimitives.h"
#include "ToolInfo.h"
#include "UnTovoInfo.h"

UnTovo::UnTovo(BMessage* archive)
    : Transformer(archive), m_parameters(new RDP_Parameters()), m_envelope(20, false)
{
    fill_tool_info(GetInfo(), kUnTovoInfo);
    // The lists hold addresses of members, so SetMatter and refresh_envelope can change those
    // members in place without rebuilding the lists.
    m_inputs[0] = &m_rubber;
    m_inputs[1] = &m_envelope;
    m_outputs[0] = &m_rubber_buffer;
    m_envelope.SetPrecisition(1.0f);
    UnArchive(archive);
}

UnTovo::~UnTovo()
{
    delete m_parameters;
}

status_t UnTovo::Archive(BMessage* archive, bool deep) const
{
    return QxAddOn::Archive(archive, deep);
}

int32 UnTovo::UnArchive(BMessage* /*archive*/)
{
    return 0;
}

void UnTovo::SetDefaultParameters()
{
    QxAddOn::SetDefaultParameters();
}

void UnTovo::SetDecayFunction(DecayFunction* function)
{
    // Must come first, since refresh_envelope fetches the function through GetDecayFunction.
    Transformer::SetDecayFunction(function);
    refresh_envelope();
    DecayFunctionChanged();
}

void UnTovo::refresh_envelope()
{
    DecayFunction* function = GetDecayFunction();
    if (function == nullptr)
        return;
    m_envelope.SetEnvelope(function->Samples(), function->Length());
    m_envelope.SetLeft(0);
    // The primitives add 1 to right - left, so an effective length of 20 gives right = 19 and
    // radius 20, if samples and distance table reach that far.
    m_envelope.SetRight((float)(function->EffectiveLength() - 1));
}

void UnTovo::SetMatter(Matter* matter)
{
    Transformer::SetMatter(matter);
    if (matter == nullptr || matter->InitStatus() != 0) {
        m_rubber = TBC2DBuffer();
        m_rubber_buffer = TBC2DBuffer();
        return;
    }
    m_parameters->distances = matter->GetDistances();
    m_rubber = TBC2DBuffer(8, matter->RubberBounds(), matter->GetRubber());
    m_rubber_buffer = TBC2DBuffer(8, matter->RubberBounds(), matter->GetRubberBuffer());
}

BRect UnTovo::Operation(float x, float y, float* /*values*/)
{
    Matter* matter = GetMatter();
    // The last test refuses descriptors that do not refer to the matter's present rubber.
    if (matter == nullptr || matter->InitStatus() != 0 || GetDecayFunction() == nullptr ||
        m_rubber.data != matter->GetRubber())
        return BRect(0, 0, 0, 0);
    refresh_envelope();
    m_parameters->x = x;
    m_parameters->y = y;
    // Passes build on each other: at strength 0.5, a cell 8 away from its identity goes to 4, then
    // 2.
    BRect processed = RDP_blend_to_id(m_inputs, m_outputs, m_parameters);
    return matter->WriteBackAndRenderRubber(processed);
}

void UnTovo::MouseDown(float x, float y)
{
    Matter* matter = GetMatter();
    if (matter == nullptr || matter->InitStatus() != 0)
        return;
    BPoint where;
    uint32 buttons = 0;
    GetMouse(&where, &buttons);
    if (buttons != 1)
        return;
    if (x < 0 || x >= matter->ImageIntegerWidth() || y < 0 || y >= matter->ImageIntegerHeight())
        return;

    // Saved after the early returns, so the paths that change the flag also reach the restore at
    // the end.
    const bool speedFlag = matter->SpeedFlag();
    matter->SetSpeedFlag(true);
    BRect total = Operation(x, y, nullptr);
    Invalidate(total, true);
    // The brush follows one poll behind the pointer: each move applies it
    // where the pointer was (so the press point is applied twice and the
    // release point not at all). Positions off the image still reach the
    // rubber's border.
    BPoint point(x, y);
    while (buttons == 1) {
        BPoint previous = point;
        snooze(20000);
        GetMouse(&point, &buttons);
        if (point != previous) {
            BRect r = Operation(previous.x, previous.y, nullptr);
            if (r.IsValid()) {
                // An empty first rectangle is replaced, not joined, so it cannot distort the
                // stroke's bounds.
                total = total.IsValid() ? total | r : r;
                Invalidate(r, true);
            }
        }
    }
    matter->SetSpeedFlag(false);
    if (total.IsValid()) {
        BRect r = matter->RenderRubber(total);
        Invalidate(r, true);
    }
    matter->SetSpeedFlag(speedFlag);
}

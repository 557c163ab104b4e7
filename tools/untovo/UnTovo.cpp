#include "UnTovo.h"

#include <DecayFunction.h>
#include <Matter.h>

#include "RubberPrimitives.h"
#include "ToolInfo.h"
#include "UnTovoInfo.h"

UnTovo::UnTovo(BMessage* archive)
    : Transformer(archive), m_parameters(new RDP_Parameters()), m_envelope(20, false)
{
    fill_tool_info(GetInfo(), kUnTovoInfo);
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
    if (matter == nullptr || matter->InitStatus() != 0 || GetDecayFunction() == nullptr ||
        m_rubber.data != matter->GetRubber())
        return BRect(0, 0, 0, 0);
    refresh_envelope();
    m_parameters->x = x;
    m_parameters->y = y;
    BRect processed = RDP_blend_to_id(m_inputs, m_outputs, m_parameters);
    return matter->WriteBackAndRenderRubber(processed);
}

void UnTovo::MouseDown(float x, float y)
{
    Matter* matter = GetMatter();
    if (matter == nullptr || matter->InitStatus() != 0)
        return;
    BPoint point;
    uint32 buttons = 0;
    uint32 changes = 0;
    WaitForMouse(&point, &buttons, &changes, 0);
    if (buttons != 1)
        return;
    if (x < 0 || x >= matter->ImageIntegerWidth() || y < 0 || y >= matter->ImageIntegerHeight())
        return;

    const bool speedFlag = matter->SpeedFlag();
    matter->SetSpeedFlag(true);
    BRect total = Operation(x, y, nullptr);
    Invalidate(total, true);
    // The brush goes where the pointer is as soon as it moves: each wait
    // returns with the latest position (moves made while the brush worked
    // are taken together), up to and including the position of the release.
    // Positions off the image still reach the rubber's border.
    point = BPoint(x, y);
    while (buttons == 1) {
        BPoint previous = point;
        WaitForMouse(&point, &buttons, &changes, kStrokeWaitBound);
        if (point != previous) {
            BRect r = Operation(point.x, point.y, nullptr);
            if (r.IsValid()) {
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

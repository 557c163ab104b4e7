/*
 * Keeps the state a rubber tool works with and runs a single dab from start to finish. SetMatter
 * wraps the matter's rubber and staging cells and sizes the scratch; apply then refreshes the
 * envelope from the profile, has the derived StageDab work on m_inputs and m_outputs, and hands
 * its rectangle to CommitDab. Those arrays hold the addresses of members, so SetMatter refills the
 * buffers in place and renews only the scratch pointer. Defaults, archive and editor all change
 * the values through SetValue, which keeps them in range.
 */
#include "RubberTool.h"

#include <algorithm>
#include <cmath>

#include <DecayFunction.h>
#include <IMP_Distances.h>
#include <Matter.h>
#include <Message.h>

#include "RubberPrimitiveSupport.h"
#include "RubberToolEditor.h"

RubberTool::RubberTool(BMessage* archive, const rubber_tool_description& description)
    : Transformer(archive), m_description(description), m_envelope(20, false)
{
    fill_tool_info(GetInfo(), description.info);
    for (std::atomic<float>& value : m_values)
        value.store(0, std::memory_order_relaxed);
    m_inputs[0] = &m_rubber;
    m_inputs[1] = &m_envelope;
    m_inputs[2] = nullptr;
    m_outputs[0] = &m_rubber_buffer;
    m_envelope.SetPrecisition(1.0f);
    // Defaults come first so that a key absent from the archive keeps its standard value. Inside a
    // constructor both calls reach this class's versions, not a derived tool's overrides.
    SetDefaultParameters();
    if (archive != nullptr)
        UnArchive(archive);
}

RubberTool::~RubberTool() = default;

float RubberTool::Value(int32 index) const
{
    if (index < 0 || index >= m_description.parameterCount)
        return 0;
    return m_values[index].load(std::memory_order_relaxed);
}

void RubberTool::SetValue(int32 index, float value)
{
    // NaN has to be turned away before the clamp: std::fmax ignores a NaN operand, so the minimum
    // would be stored in place of the old value.
    if (index < 0 || index >= m_description.parameterCount || std::isnan(value))
        return;
    const rubber_tool_parameter& parameter = m_description.parameters[index];
    value = std::fmin(std::fmax(value, parameter.minimum), parameter.maximum);
    m_values[index].store(value, std::memory_order_relaxed);
}

status_t RubberTool::Archive(BMessage* archive, bool deep) const
{
    QxAddOn::Archive(archive, deep);
    for (int32 i = 0; i < m_description.parameterCount; i++)
        archive->AddFloat(m_description.parameters[i].key, Value(i));
    return 0;
}

int32 RubberTool::UnArchive(BMessage* archive)
{
    if (archive == nullptr)
        return 0;
    QxAddOn::UnArchive(archive);
    for (int32 i = 0; i < m_description.parameterCount; i++) {
        float value;
        if (archive->FindFloat(m_description.parameters[i].key, &value) == B_OK)
            SetValue(i, value);
    }
    return 0;
}

void RubberTool::SetDefaultParameters()
{
    for (int32 i = 0; i < m_description.parameterCount; i++)
        SetValue(i, m_description.parameters[i].standard);
    QxAddOn::SetDefaultParameters();
}

QxAddOnEditorView* RubberTool::GetEditor()
{
    if (!m_description.info.hasEditor)
        return nullptr;
    return new RubberToolEditor(this);
}

int32 RubberTool::ScratchFloats(int32 tableRadius) const
{
    return 2 * (tableRadius + 1);
}

void RubberTool::SetDecayFunction(DecayFunction* function)
{
    Transformer::SetDecayFunction(function);
    refresh_envelope();
    DecayFunctionChanged();
}

void RubberTool::refresh_envelope()
{
    DecayFunction* function = GetDecayFunction();
    if (function == nullptr)
        return;
    m_envelope.SetEnvelope(function->Samples(), function->Length());
    m_envelope.SetLeft(0);
    // The right end is the index of the last effective sample: an effective length of 20 gives 19.
    m_envelope.SetRight((float)(function->EffectiveLength() - 1));
}

void RubberTool::SetMatter(Matter* matter)
{
    Transformer::SetMatter(matter);
    if (matter == nullptr || matter->InitStatus() != 0) {
        m_rubber = TBC2DBuffer();
        m_rubber_buffer = TBC2DBuffer();
        return;
    }
    m_parameters.distances = matter->GetDistances();
    m_rubber = TBC2DBuffer(8, matter->RubberBounds(), matter->GetRubber());
    m_rubber_buffer = TBC2DBuffer(8, matter->RubberBounds(), matter->GetRubberBuffer());
    const int32 tableRadius = m_parameters.distances != nullptr
                                  ? std::max<int32>(0, m_parameters.distances->Radius())
                                  : 0;
    // A table radius of 50 gives 102 floats with the base ScratchFloats; no table counts as radius
    // 0 and gives 2. The assignment may move the vector's storage, so the pointer in m_inputs must
    // be taken again after it.
    m_scratch.assign((size_t)ScratchFloats(tableRadius), 0);
    m_inputs[2] = m_scratch.data();
}

int32 RubberTool::BrushRadius()
{
    Matter* matter = GetMatter();
    if (matter == nullptr || matter->InitStatus() != 0 || GetDecayFunction() == nullptr)
        return -1;
    // The profile can change in place between calls, so the envelope is rebuilt before the radius
    // is read from it.
    refresh_envelope();
    return rdp_brush_radius(&m_envelope, m_parameters.distances);
}

BRect RubberTool::apply(const rubber_dab& dab)
{
    Matter* matter = GetMatter();
    // m_rubber keeps the cell address taken in SetMatter. If the matter now reports another one,
    // the dab is refused until SetMatter runs again.
    if (matter == nullptr || matter->InitStatus() != 0 || GetDecayFunction() == nullptr ||
        m_rubber.data != matter->GetRubber())
        return BRect();
    refresh_envelope();
    BRect processed = StageDab(dab, m_inputs, m_outputs, &m_parameters);
    // BRect counts (0, 0, 0, 0) as valid, a single pixel, so the marker for a dab that did nothing
    // needs its own comparison.
    if (!processed.IsValid() || processed == BRect(0, 0, 0, 0))
        return BRect();
    return CommitDab(processed);
}

BRect RubberTool::CommitDab(BRect processed)
{
    return GetMatter()->WriteBackAndRenderRubber(processed);
}

BRect RubberTool::Operation(float x, float y, float* values)
{
    rubber_dab dab = {x, y, x, y, 0.02f, false};
    // A non-null values must hold at least four floats; nothing here can check its length.
    if (values != nullptr) {
        dab.fromX = values[0];
        dab.fromY = values[1];
        dab.seconds = values[2];
        dab.reverse = values[3] != 0;
    }
    BRect r = apply(dab);
    return r.IsValid() ? r : BRect(0, 0, 0, 0);
}

#pragma once

#include <atomic>
#include <vector>

#include <Point.h>
#include <TBC2DBuffer.h>
#include <TBCEnvelopeUL.h>
#include <Transformer.h>

#include "RDP_Parameters.h"
#include "ToolInfo.h"

// One value of a rubber tool that its editor shows and its archive keeps.
struct rubber_tool_parameter
{
    // The archive key, a float.
    const char* key;
    // The editor's label and help text.
    const char* label;
    const char* help;
    float minimum;
    float maximum;
    float standard;
};

// What a rubber tool is: its Info, its values (at most
// RUBBER_TOOL_MAX_PARAMETERS) and whether it acts while the pointer rests.
struct rubber_tool_description
{
    tool_info info;
    const rubber_tool_parameter* parameters;
    int32 parameterCount;
    bool actsWhileResting;
};

#define RUBBER_TOOL_MAX_PARAMETERS 3

// One application of a rubber tool's primitive: a piece of the stroke's
// path from (fromX, fromY) to the brush centre (x, y) (the same point when
// the pointer rests), standing for seconds of holding the button, reversed
// while Shift is held.
struct rubber_dab
{
    float x, y;
    float fromX, fromY;
    float seconds;
    bool reverse;
};

// The warp tools' common part: the matter's rubber and rubber buffer, the
// profile's envelope, the primitive's parameters and scratch, the tool's
// values with their archive, its editor, and the stroke loop (MouseDown):
//
// While the primary button is held the pointer is sampled as it moves (one
// call, WaitForPointerSample) and the path between two samples is cut into
// pieces of at most a quarter of the brush radius, so that a fast drag leaves
// no gaps; each piece is one dab (StageDab), committed and re-rendered with the
// fast renderer. The time between two samples, measured on the clock, is
// shared among the dabs, so that a tool that acts while the pointer rests
// does so at its rate per second whatever the machine's speed; the others do
// nothing while it rests. Shift held at a sample reverses that sample's
// dabs. On release the stroke's area is rendered once more in full quality.
// A press with another button, or outside the image, does nothing.
//
// Called like every tool (Transformer): MouseDown and Operation on the
// press's thread with the document's lock held; the matter, profile and
// canvas are borrowed. The values may be changed by the editor on its
// window's thread at any time (they are atomic); the profile is read afresh
// at every dab, since the brush editor changes it in place.
class RubberTool : public Transformer
{
public:
    // The description must outlive the tool. Defaults, then the archive
    // when one is given.
    RubberTool(BMessage* archive, const rubber_tool_description& description);
    ~RubberTool() override;

    // QxAddOn's keys and each value under its key. Returns 0.
    status_t Archive(BMessage* archive, bool deep = true) const override;
    // QxAddOn's keys and each value present (clamped to its range; one
    // that is not a number is ignored). Returns 0.
    int32 UnArchive(BMessage* archive) override;
    // Every value's standard, then the stored "Defaults" set when there is
    // one.
    void SetDefaultParameters() override;
    // A new RubberToolEditor on this tool, which the caller owns and deletes
    // before the tool; null for a tool whose Info has no "HasEditor".
    QxAddOnEditorView* GetEditor() override;

    // One dab ending at (x, y), committed and rendered with the fast
    // renderer; returns the rendered rectangle ((0, 0, 0, 0) without a usable
    // matter or a profile, or when the dab does nothing). values is null
    // (a dab resting at (x, y) for 1/50 s) or [fromX, fromY, seconds,
    // reverse (0 or 1)].
    BRect Operation(float x, float y, float* values) override;
    void SetDecayFunction(DecayFunction* function) override;
    void SetMatter(Matter* matter) override;
    // The stroke loop above.
    void MouseDown(float x, float y) override;

    const rubber_tool_description& Description() const { return m_description; }
    float Value(int32 index) const;
    // Clamped to the value's range; an index out of range or a value that
    // is not a number is ignored.
    void SetValue(int32 index, float value);
    // The brush radius the primitives use with the profile as it is now
    // (-1 without a profile or a usable matter).
    int32 BrushRadius();
    // The first value (every warp tool's strength) as a dab uses it: scaled
    // by the pen's pressure at the stroke's sample (1 outside a stroke, with
    // a mouse, or with pen pressure not used).
    float Strength() const { return Value(0) * m_pressure; }

protected:
    // Stages one dab into the rubber buffer through the primitive (inputs
    // [rubber, envelope, scratch], outputs [rubber buffer], the parameters'
    // distance table set) and returns the processed rectangle, or
    // (0, 0, 0, 0) with rdp_nothing's marker when the dab does nothing.
    virtual BRect StageDab(const rubber_dab& dab, void** inputs, void** outputs,
                           RDP_Parameters* parameters) = 0;
    // The scratch floats the tool's primitive needs with a distance table of
    // the radius; base: 2 · (radius + 1).
    virtual int32 ScratchFloats(int32 tableRadius) const;
    // Makes a staged dab over processed take effect and returns the area to
    // draw again (invalid: none); base: the matter's write-back and fast
    // render of the rubber buffer. A tool that stages nothing in the rubber
    // buffer commits its own way.
    virtual BRect CommitDab(BRect processed);
    // Waits for the next pointer sample and reads it (image coordinates):
    // as soon as the pointer changes after the last sample (the latest
    // state, moves made meanwhile taken together), or after 20 ms at rest,
    // so that a tool acting while the pointer rests keeps acting. The only
    // place a stroke waits; BeginStroke takes the first sample.
    void WaitForPointerSample(BPoint* where, uint32* buttons);
    // Whether a press at (x, y) starts a stroke: a usable matter, the
    // primary button alone (read into buttons) and the point inside the
    // image. If so the matter's speed flag is kept in speedFlag and set, for
    // EndStroke to give back.
    bool BeginStroke(float x, float y, uint32* buttons, bool* speedFlag);
    // The end of a stroke over total (invalid: nothing was changed): its
    // area rendered once more in full quality and drawn, and the matter's
    // speed flag set back to speedFlag.
    void EndStroke(BRect total, bool speedFlag);

private:
    void refresh_envelope();
    // Commits and renders one dab; the rendered rectangle or an invalid one.
    BRect apply(const rubber_dab& dab);
    // The dabs of the path from one sample to the next; their union.
    BRect apply_path(BPoint from, BPoint to, float seconds, bool reverse);

    const rubber_tool_description& m_description;
    std::atomic<float> m_values[RUBBER_TOOL_MAX_PARAMETERS];
    RDP_Parameters m_parameters;
    void* m_inputs[3];
    void* m_outputs[1];
    TBC2DBuffer m_rubber;
    TBC2DBuffer m_rubber_buffer;
    TBCEnvelopeUL m_envelope;
    std::vector<float> m_scratch;
    // The pointer's change count at the last sample.
    uint32 m_pointer_changes = 0;
    // The pen's pressure at the last sample of the stroke under way.
    float m_pressure = 1;
};

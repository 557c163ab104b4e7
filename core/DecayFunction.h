#pragma once

#include <Point.h>
#include <SupportDefs.h>

class BMessage;

// Most samples a profile holds: the system's brushes have 201 (distances 0 to
// 200, inside the shared distance table of radius 201). Lengths given to the
// constructor or read from an archive are bounded to 1..DECAY_FUNCTION_MAX_LENGTH.
#define DECAY_FUNCTION_MAX_LENGTH 201
// The length of a profile whose archive names none (or an impossible one).
#define DECAY_FUNCTION_DEFAULT_LENGTH 201

enum
{
    DECAY_FUNCTION_FREEHAND = 0,
    DECAY_FUNCTION_LINEAR = 1,
    DECAY_FUNCTION_SINE = 2,
    DECAY_FUNCTION_EXPONENTIAL = 3,
};

// A brush profile: how strongly a tool acts at each integer distance from the
// brush centre. Either drawn freehand (the samples as they are) or generated
// from two control points: up to top.x the profile keeps top.y, from
// bottom.x on it keeps bottom.y, and between them it falls linearly, along
// half a cosine period, or as a Gaussian.
//
// Not thread-safe: the document's lock serialises the brush editor's changes
// with the tools that read the samples.
class DecayFunction
{
public:
    // A raised cosine of radius 50: s[i] = 0.5 + 0.5 cos(pi i / 50) up to
    // i = 49, then 0; named "Noname", freehand, top (16, 1), bottom (48, 0).
    explicit DecayFunction(int32 length);
    ~DecayFunction();
    DecayFunction(const DecayFunction&) = delete;
    DecayFunction& operator=(const DecayFunction&) = delete;

    // Copies the name; null keeps the current one.
    void SetName(const char* name);
    const char* Name() const { return m_name; }

    int32 Length() const { return m_length; }
    // Index of the last sample greater than 0.001: the brush radius in use.
    int32 EffectiveLength() const { return m_effective_length; }
    // Length() samples, owned; the brush editor writes them in place and then
    // calls FunctionChanged().
    float* Samples() { return m_samples; }
    const float* Samples() const { return m_samples; }
    // 10 * Length() values: the samples at tenths of a cell.
    const float* FineTable() const { return m_fine_table; }

    int32 Kind() const { return m_kind; }
    BPoint Top() const { return m_top; }
    BPoint Bottom() const { return m_bottom; }
    // Move a control point; UpdateFunction() regenerates the samples.
    void SetTop(BPoint top) { m_top = top; }
    void SetBottom(BPoint bottom) { m_bottom = bottom; }

    void SetToFreehand();
    void SetToLinear();
    void SetToSine();
    void SetToExponential();
    // Regenerates the samples by the current kind (nothing for freehand).
    void UpdateFunction();
    // One in-place pass of a three-sample mean over s[1] .. s[length - 3];
    // the caller then calls FunctionChanged().
    void Smooth();
    // Recomputes the effective length (kept when no sample exceeds 0.001)
    // and the fine table after the samples changed.
    void FunctionChanged();

    // s[|i|], or 0 when |i| >= length.
    float BrushFunctionAt(int32 i) const;
    // The fine table at (int)(|d| * 10); past the last sample's cell (from
    // d = length - 1 on) the last sample, and 0 from d = length on.
    float BrushFunctionAt(float d) const;

    // Adds "name", "length", "kind", "top", "bottom" and, for a freehand
    // profile, "function" (the samples as raw bytes, type B_RAW_TYPE).
    status_t Archive(BMessage* archive) const;
    // Reads the keys Archive writes; missing ones take the defaults (length
    // 201, kind 0, top (16, 1), bottom (48, 0), name unchanged, samples 0).
    // An impossible length (0 or less) counts as missing, one above
    // DECAY_FUNCTION_MAX_LENGTH is cut to it, an unknown kind counts as
    // freehand. Returns B_BAD_VALUE for a null archive and B_NO_MEMORY when
    // the samples cannot be allocated (the profile is then unchanged).
    status_t UnArchive(const BMessage* archive);

private:
    void generate_samples(int32 kind);

    int32 m_length;
    int32 m_effective_length;
    float* m_samples;
    float* m_fine_table;
    char* m_name;
    BPoint m_bottom;
    BPoint m_top;
    int32 m_kind;
};

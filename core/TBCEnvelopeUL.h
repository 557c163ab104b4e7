#pragma once

#include <SupportDefs.h>

// The samples of a brush profile as the deformation primitives read them: an
// array with the first and last distance to use (the primitives take
// R = (int)(right - left) + 1 samples). The array is either owned or borrowed
// from a DecayFunction, which must then outlive the envelope's use of it.
class TBCEnvelopeUL
{
public:
    // An array of count zeroed floats (none when count <= 0, which counts as
    // 0), left 0, right count - 1 (0 for none), precision 1. The array made
    // here is always freed by the envelope, even when borrowed is given as
    // true.
    TBCEnvelopeUL(int32 count, bool borrowed);
    ~TBCEnvelopeUL();
    TBCEnvelopeUL(const TBCEnvelopeUL&) = delete;
    TBCEnvelopeUL& operator=(const TBCEnvelopeUL&) = delete;

    // Frees the current array unless borrowed, then borrows samples
    // (count <= 0 counts as 0).
    void SetEnvelope(float* samples, int32 count);
    float* Envelope() const { return m_envelope; }
    int32 Count() const { return m_count; }
    bool IsBorrowed() const { return m_borrowed; }

    void SetLeft(float left) { m_left = left; }
    float Left() const { return m_left; }
    void SetRight(float right) { m_right = right; }
    float Right() const { return m_right; }
    // Set by the owner; the primitives do not read it.
    void SetPrecisition(float precision) { m_precision = precision; }
    float Precisition() const { return m_precision; }

private:
    float* m_envelope;
    // The array the constructor made, freed by the envelope.
    float* m_own_array;
    bool m_borrowed;
    int32 m_count;
    float m_left;
    float m_right;
    float m_precision;
};

/*
 * Keeps the pointer in use apart from the array the constructor made, so that array can be freed
 * whatever m_envelope points to.
 */
#include "TBCEnvelopeUL.h"

#include <new>

TBCEnvelopeUL::TBCEnvelopeUL(int32 count, bool borrowed)
    : m_envelope(nullptr), m_own_array(nullptr), m_borrowed(borrowed), m_count(0), m_left(0),
      m_right(0), m_precision(1.0f)
{
    if (count <= 0)
        return;
    m_own_array = new (std::nothrow) float[count]();
    if (m_own_array == nullptr)
        return;
    m_envelope = m_own_array;
    m_count = count;
    m_right = (float)(count - 1);
}

TBCEnvelopeUL::~TBCEnvelopeUL()
{
    delete[] m_own_array;
}

void TBCEnvelopeUL::SetEnvelope(float* samples, int32 count)
{
    // The array that was ours goes; a borrowed one is left to its owner.
    delete[] m_own_array;
    m_own_array = nullptr;
    m_envelope = samples;
    m_borrowed = true;
    // Left and right keep their old values; the caller sets them to suit the new samples.
    m_count = count > 0 ? count : 0;
}

#include "DecayFunction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include <Message.h>
#include <TypeConstants.h>

namespace {

const float kPi = 3.14159265f;
const double kPiDouble = 3.14159265358979323846;
// Samples at or below this count as no effect when finding the brush radius.
// It is compared as a double: the float nearest 0.001 is above 0.001 and
// counts as an effect.
const double kEffectThreshold = 0.001;
const BPoint kDefaultTop(16, 1);
const BPoint kDefaultBottom(48, 0);

int32 bounded_length(int32 length)
{
    return std::clamp(length, (int32)1, (int32)DECAY_FUNCTION_MAX_LENGTH);
}

// Writes the first value of a field, adding the field when it is missing, so
// that archiving into a message that already holds the keys updates them.
template <typename Add, typename Replace>
status_t put(BMessage* message, const char* name, type_code type, Add add, Replace replace)
{
    type_code found;
    if (message->GetInfo(name, &found, (int32*)nullptr) == B_OK && found == type)
        return replace();
    return add();
}

} // namespace

DecayFunction::DecayFunction(int32 length)
    : m_length(bounded_length(length)), m_effective_length(m_length - 1), m_samples(nullptr),
      m_fine_table(nullptr), m_name(strdup("Noname")), m_bottom(kDefaultBottom), m_top(kDefaultTop),
      m_kind(DECAY_FUNCTION_FREEHAND)
{
    m_samples = new (std::nothrow) float[m_length]();
    m_fine_table = new (std::nothrow) float[10 * m_length]();
    if (m_samples == nullptr || m_fine_table == nullptr) {
        delete[] m_samples;
        delete[] m_fine_table;
        m_samples = nullptr;
        m_fine_table = nullptr;
        m_length = 0;
        m_effective_length = -1;
        return;
    }
    // A raised cosine falling from 1 at the centre to 0 at distance 50. It
    // depends on nothing but the index, so it is worked out in double and
    // rounded once: each sample is the curve's nearest float (s[25] exactly
    // 0.5), where float pi alone puts about half of them an ulp or two off.
    for (int32 i = 0; i < m_length; i++) {
        if ((float)i / 50.0f <= 0.999f)
            m_samples[i] = (float)(0.5 + 0.5 * std::cos(kPiDouble * i / 50.0));
        else
            m_samples[i] = 0.0f;
    }
    FunctionChanged();
}

DecayFunction::~DecayFunction()
{
    delete[] m_samples;
    delete[] m_fine_table;
    free(m_name);
}

void DecayFunction::SetName(const char* name)
{
    if (name == nullptr)
        return;
    char* copy = strdup(name);
    if (copy == nullptr)
        return;
    free(m_name);
    m_name = copy;
}

void DecayFunction::SetToFreehand()
{
    m_kind = DECAY_FUNCTION_FREEHAND;
}

void DecayFunction::SetToLinear()
{
    generate_samples(DECAY_FUNCTION_LINEAR);
}

void DecayFunction::SetToSine()
{
    generate_samples(DECAY_FUNCTION_SINE);
}

void DecayFunction::SetToExponential()
{
    generate_samples(DECAY_FUNCTION_EXPONENTIAL);
}

void DecayFunction::UpdateFunction()
{
    if (m_kind != DECAY_FUNCTION_FREEHAND)
        generate_samples(m_kind);
}

void DecayFunction::generate_samples(int32 kind)
{
    m_kind = kind;
    const float tx = m_top.x, ty = m_top.y;
    const float bx = m_bottom.x, by = m_bottom.y;
    for (int32 index = 0; index < m_length; index++) {
        const float i = (float)index;
        float s;
        if (i <= tx) {
            s = ty;
        } else if (i > bx) {
            s = by;
        } else if (kind == DECAY_FUNCTION_LINEAR) {
            // tx < i <= bx, so tx != bx here.
            s = ty + (i - tx) * (ty - by) / (tx - bx);
        } else if (kind == DECAY_FUNCTION_SINE) {
            float h = (ty - by) / 2.0f;
            s = ty - (h + h * std::sin((i - tx) * kPi / (bx - tx) - kPi / 2.0f));
        } else {
            // A Gaussian of half-width (bx - tx) / 2, lowered by its value at
            // the last sample.
            float halfWidth = (bx - tx) * 0.5f;
            float b = halfWidth * halfWidth;
            float last = (float)(m_length - 1);
            float d = std::exp(-(last * last) / b);
            float offset = i - tx;
            s = (std::exp(-(offset * offset) / b) - d) * ty;
        }
        m_samples[index] = s;
    }
    FunctionChanged();
}

void DecayFunction::Smooth()
{
    // In place: each step sees the already smoothed left neighbour.
    for (int32 i = 1; i <= m_length - 3; i++)
        m_samples[i] = (m_samples[i - 1] + m_samples[i] + m_samples[i + 1]) / 3.0f;
}

void DecayFunction::FunctionChanged()
{
    for (int32 i = m_length - 1; i >= 0; i--) {
        if ((double)m_samples[i] > kEffectThreshold) {
            m_effective_length = i;
            break;
        }
    }
    for (int32 j = 0; j + 1 < m_length; j++) {
        float difference = m_samples[j + 1] - m_samples[j];
        for (int32 k = 0; k < 10; k++)
            m_fine_table[10 * j + k] = m_samples[j] + difference * 0.1f * (float)k;
    }
    // The last sample's cell has no next sample to interpolate toward: it
    // keeps the last sample.
    if (m_length > 0)
        std::fill(m_fine_table + 10 * (m_length - 1), m_fine_table + 10 * m_length,
                  m_samples[m_length - 1]);
}

float DecayFunction::BrushFunctionAt(int32 i) const
{
    int64 distance = std::llabs((int64)i);
    if (distance >= m_length)
        return 0.0f;
    return m_samples[distance];
}

float DecayFunction::BrushFunctionAt(float d) const
{
    float tenths = std::fabs(d) * 10.0f;
    // Also keeps NaN and distances beyond any int32 out of the table.
    if (!(tenths < (float)(10 * m_length)))
        return 0.0f;
    int32 k = (int32)tenths;
    if (k >= 10 * m_length)
        return 0.0f;
    return m_fine_table[k];
}

status_t DecayFunction::Archive(BMessage* archive) const
{
    if (archive == nullptr)
        return B_BAD_VALUE;
    status_t status = put(
        archive, "name", B_STRING_TYPE, [&] { return archive->AddString("name", m_name); },
        [&] { return archive->ReplaceString("name", m_name); });
    if (status == B_OK)
        status = put(
            archive, "length", B_INT32_TYPE, [&] { return archive->AddInt32("length", m_length); },
            [&] { return archive->ReplaceInt32("length", m_length); });
    if (status == B_OK)
        status = put(
            archive, "kind", B_INT32_TYPE, [&] { return archive->AddInt32("kind", m_kind); },
            [&] { return archive->ReplaceInt32("kind", m_kind); });
    if (status == B_OK)
        status = put(
            archive, "top", B_POINT_TYPE, [&] { return archive->AddPoint("top", m_top); },
            [&] { return archive->ReplacePoint("top", m_top); });
    if (status == B_OK)
        status = put(
            archive, "bottom", B_POINT_TYPE, [&] { return archive->AddPoint("bottom", m_bottom); },
            [&] { return archive->ReplacePoint("bottom", m_bottom); });
    // A generated profile is rebuilt from its points, so only freehand
    // samples travel.
    if (status == B_OK && m_kind == DECAY_FUNCTION_FREEHAND) {
        ssize_t size = (ssize_t)m_length * (ssize_t)sizeof(float);
        archive->RemoveName("function");
        status = archive->AddData("function", B_RAW_TYPE, m_samples, size, false);
    }
    return status;
}

status_t DecayFunction::UnArchive(const BMessage* archive)
{
    if (archive == nullptr)
        return B_BAD_VALUE;
    int32 length = DECAY_FUNCTION_DEFAULT_LENGTH;
    if (archive->FindInt32("length", &length) != B_OK || length <= 0)
        length = DECAY_FUNCTION_DEFAULT_LENGTH;
    length = bounded_length(length);

    // Allocate first, so that a failure leaves the profile as it was.
    float* samples = new (std::nothrow) float[length]();
    float* fineTable = new (std::nothrow) float[10 * length]();
    if (samples == nullptr || fineTable == nullptr) {
        delete[] samples;
        delete[] fineTable;
        return B_NO_MEMORY;
    }
    delete[] m_samples;
    delete[] m_fine_table;
    m_samples = samples;
    m_fine_table = fineTable;
    m_length = length;

    const char* name;
    if (archive->FindString("name", &name) == B_OK)
        SetName(name);
    int32 kind = DECAY_FUNCTION_FREEHAND;
    archive->FindInt32("kind", &kind);
    if (kind < DECAY_FUNCTION_FREEHAND || kind > DECAY_FUNCTION_EXPONENTIAL)
        kind = DECAY_FUNCTION_FREEHAND;
    m_kind = kind;
    m_top = kDefaultTop;
    archive->FindPoint("top", &m_top);
    m_bottom = kDefaultBottom;
    archive->FindPoint("bottom", &m_bottom);

    const void* data;
    ssize_t size;
    if (archive->FindData("function", B_RAW_TYPE, &data, &size) == B_OK && size > 0)
        memcpy(m_samples, data, std::min((size_t)size, (size_t)m_length * sizeof(float)));

    // The effective length is searched afresh in the new samples; it must
    // not point past them when none exceeds the threshold.
    m_effective_length = std::min(m_effective_length, m_length - 1);
    if (m_kind == DECAY_FUNCTION_FREEHAND)
        FunctionChanged();
    else
        generate_samples(m_kind);
    return B_OK;
}

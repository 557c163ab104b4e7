#include "document/RubberCompression.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include <Matter.h>

#include "HandlerAlerts.h"

namespace {

enum : uint8
{
    // The two bits of one component, x in bits 4-5 and y in bits 2-3.
    COMPONENT_ZERO = 0,
    COMPONENT_PLUS_ONE = 1,
    COMPONENT_VALUE = 2,
    COMPONENT_MINUS_ONE = 3,
    X_SHIFT = 4,
    Y_SHIFT = 2,
    WIDE_VALUES = 0x40,
};

const int32 kHeaderSize = 8;
// The largest record: a flag and two 16-bit values.
const int32 kLargestRecord = 5;
// Deltas are coded in steps of 1/20 pixel.
const double kSteps = 20.0;
// Deltas below this are coded as 0.
const double kSmallest = 0.05;
// Values of deltas from this on take two bytes.
const double kWideFrom = 6.3;
// Deltas from this on cannot be coded.
const double kTooLarge = 1638.0;

// The displacement a coded component adds. Reader and writer share it, so
// the writer's picture of the decoded rubber is the reader's to the bit.
inline float decoded_delta(uint8 bits, int32 value)
{
    switch (bits) {
    case COMPONENT_PLUS_ONE:
        return 1.0f;
    case COMPONENT_MINUS_ONE:
        return -1.0f;
    case COMPONENT_VALUE:
        return (float)value / 20.0f;
    default:
        return 0.0f;
    }
}

// The decoded displacement: the delta, plus the left and upper neighbours'
// decoded displacements (0 outside the coded area), added in that order.
inline float decoded_displacement(float delta, float left, float up)
{
    float displacement = delta;
    displacement += left;
    displacement += up;
    return displacement;
}

struct ComponentCode
{
    uint8 bits = COMPONENT_ZERO;
    int32 value = 0;
    // The delta needs 16-bit values.
    bool wide = false;
    bool tooLarge = false;
    // What the reader decodes for this component.
    float displacement = 0;
};

ComponentCode make_code(uint8 bits, int32 value, double delta, float left, float up)
{
    ComponentCode code;
    code.bits = bits;
    code.value = value;
    code.wide =
        bits == COMPONENT_VALUE && (!(std::fabs(delta) < kWideFrom) || value < -128 || value > 127);
    code.displacement = decoded_displacement(decoded_delta(bits, value), left, up);
    return code;
}

// How far the position the reader will decode lies from the rubber's.
inline double decoded_error(const ComponentCode& code, float place, float position)
{
    return std::fabs((double)(code.displacement + place) - (double)position);
}

// Codes one component of a cell whose rubber holds position at the given
// place (its own column or row), predicted from the decoded neighbours.
ComponentCode code_component(float position, float place, float left, float up)
{
    double delta = ((double)position - (double)place) - ((double)left + (double)up);
    if (std::isnan(delta)) {
        ComponentCode code = make_code(COMPONENT_ZERO, 0, 0, left, up);
        code.tooLarge = true;
        return code;
    }
    if (std::fabs(delta) >= kTooLarge) {
        // The nearest codable value; the next cells' deltas, predicted from
        // what is decoded here, take up the rest.
        double steps = std::trunc(delta * kSteps);
        int32 value = steps > 32767.0 ? 32767 : steps < -32768.0 ? -32768 : (int32)steps;
        ComponentCode code = make_code(COMPONENT_VALUE, value, delta, left, up);
        code.wide = true;
        code.tooLarge = true;
        return code;
    }
    ComponentCode code;
    int32 value = 0;
    if (std::fabs(delta) < kSmallest) {
        code = make_code(COMPONENT_ZERO, 0, delta, left, up);
    } else if (delta == 1.0) {
        code = make_code(COMPONENT_PLUS_ONE, 0, delta, left, up);
        value = 20;
    } else if (delta == -1.0) {
        code = make_code(COMPONENT_MINUS_ONE, 0, delta, left, up);
        value = -20;
    } else {
        value = (int32)std::trunc(delta * kSteps);
        code = make_code(COMPONENT_VALUE, value, delta, left, up);
    }
    // Truncation leaves less than one step; float rounding of the sums can
    // push that to a full step, and then the next value is nearer.
    double error = decoded_error(code, place, position);
    if (error >= kSmallest) {
        double remaining = (double)position - (double)(code.displacement + place);
        ComponentCode nudged =
            make_code(COMPONENT_VALUE, value + (remaining > 0 ? 1 : -1), delta, left, up);
        if (decoded_error(nudged, place, position) < error)
            code = nudged;
    }
    return code;
}

inline uint8* put_value(uint8* out, int32 value, bool wide)
{
    if (wide) {
        *out++ = (uint8)((uint32)value >> 8);
        *out++ = (uint8)value;
    } else {
        *out++ = (uint8)(int8)value;
    }
    return out;
}

inline void put_uint16(uint8* out, int32 value)
{
    out[0] = (uint8)(value >> 8);
    out[1] = (uint8)value;
}

inline int32 get_uint16(const uint8* in)
{
    return ((int32)in[0] << 8) | in[1];
}

} // namespace

int32 FlattenRubber(Matter* matter, void** data, uint32* size)
{
    if (matter == nullptr || data == nullptr || size == nullptr || matter->InitStatus() != 0)
        return -1;
    const int32 width = matter->ImageIntegerWidth();
    const int32 height = matter->ImageIntegerHeight();
    const int32 rubberWidth = matter->RubberIntegerWidth();
    const int32 rubberHeight = matter->RubberIntegerHeight();
    if (matter->GetBorderSize() < 1 || rubberWidth > 0xFFFF || rubberHeight > 0xFFFF)
        return -1;

    rubber_t* cell = nullptr;
    int32 step = 0;
    if (matter->GetRubberPointerAndStep(BRect(0, 0, width, height), &cell, &step) != 0)
        return -1;
    const size_t cells = (size_t)(width + 1) * (size_t)(height + 1);
    uint8* buffer = (uint8*)std::malloc(kHeaderSize + kLargestRecord * cells);
    if (buffer == nullptr)
        return -1;
    put_uint16(buffer, rubberWidth);
    put_uint16(buffer + 2, rubberHeight);
    put_uint16(buffer + 4, width);
    put_uint16(buffer + 6, height);

    // The decoded displacements of the row above and of this row, as the
    // reader will have them.
    std::vector<rubber_t> above((size_t)width + 1, rubber_t{0, 0});
    std::vector<rubber_t> decoded((size_t)width + 1, rubber_t{0, 0});
    int32 counts[kLargestRecord] = {};
    bool alerted = false;
    uint8* out = buffer + kHeaderSize;
    for (int32 row = 0; row <= height; row++) {
        float left[2] = {0, 0};
        for (int32 column = 0; column <= width; column++, cell++) {
            ComponentCode x =
                code_component(cell->x, (float)column, left[0], above[(size_t)column].x);
            ComponentCode y = code_component(cell->y, (float)row, left[1], above[(size_t)column].y);
            if ((x.tooLarge || y.tooLarge) && !alerted) {
                tovo_alert("", "Cannot encode v_x. Number is too high.", "OK", B_INFO_ALERT);
                alerted = true;
            }
            bool wide = x.wide || y.wide;
            uint8* record = out;
            *out++ = (uint8)((x.bits << X_SHIFT) | (y.bits << Y_SHIFT) | (wide ? WIDE_VALUES : 0));
            if (x.bits == COMPONENT_VALUE)
                out = put_value(out, x.value, wide);
            if (y.bits == COMPONENT_VALUE)
                out = put_value(out, y.value, wide);
            counts[out - record - 1]++;
            left[0] = x.displacement;
            left[1] = y.displacement;
            decoded[(size_t)column] = rubber_t{x.displacement, y.displacement};
        }
        above.swap(decoded);
        cell += step;
    }

    const uint32 length = (uint32)(out - buffer);
    // The worst case was reserved; give back what smooth rubbers leave unused.
    uint8* shrunk = (uint8*)std::realloc(buffer, length);
    *data = shrunk != nullptr ? shrunk : buffer;
    *size = length;
    std::printf("compression done: bytes=%" B_PRIu32 "  percent=%.2f \n", length,
                100.0 * (double)length / ((double)width * (double)height * 8.0));
    std::printf("number of 1-byte encodings=%" B_PRId32 "\n"
                "          2-byte encodings=%" B_PRId32 "\n"
                "          3-byte encodings=%" B_PRId32 "\n"
                "          4-byte encodings=%" B_PRId32 "\n"
                "          5-byte encodings=%" B_PRId32 "\n",
                counts[0], counts[1], counts[2], counts[3], counts[4]);
    return 0;
}

namespace {

// Reads one component's value, if it has one; false when the data ends.
inline bool read_component(uint8 bits, bool wide, const uint8*& in, const uint8* end, float* delta)
{
    int32 value = 0;
    if (bits == COMPONENT_VALUE) {
        if (wide) {
            if (end - in < 2)
                return false;
            value = (int16)(uint16)((in[0] << 8) | in[1]);
            in += 2;
        } else {
            if (end - in < 1)
                return false;
            value = (int8)in[0];
            in += 1;
        }
    }
    *delta = decoded_delta(bits, value);
    return true;
}

} // namespace

int32 UnflattenRubber(const void* data, uint32 length, rubber_t** rubber, int32* bytes,
                      int32* rubberWidth, int32* rubberHeight, int32* imageWidth,
                      int32* imageHeight)
{
    if (data == nullptr || rubber == nullptr || length < (uint32)kHeaderSize)
        return -1;
    const uint8* in = (const uint8*)data;
    const uint8* end = in + length;
    const int32 fullWidth = get_uint16(in);
    const int32 fullHeight = get_uint16(in + 2);
    const int32 width = get_uint16(in + 4);
    const int32 height = get_uint16(in + 6);
    in += kHeaderSize;
    if (width == 0 || height == 0 || fullWidth <= width || fullHeight <= height)
        return -1;
    const int32 border = (fullWidth - width) / 2;
    if ((fullWidth - width) % 2 != 0 || fullHeight - height != fullWidth - width)
        return -1;
    // Every record takes at least its flag byte.
    const uint64 records = (uint64)(width + 1) * (uint64)(height + 1);
    if ((uint64)(end - in) < records)
        return -1;
    const uint64 cells = (uint64)fullWidth * (uint64)fullHeight;
    if (cells * sizeof(rubber_t) > (uint64)INT32_MAX)
        return -1;

    rubber_t* field = new (std::nothrow) rubber_t[cells];
    if (field == nullptr)
        return -1;
    for (uint64 i = 0; i < cells; i++)
        field[i] = rubber_t{0, 0};

    rubber_t* cell = field + (size_t)border * fullWidth + border;
    const int32 skip = fullWidth - (width + 1);
    for (int32 row = 0; row <= height; row++) {
        for (int32 column = 0; column <= width; column++, cell++) {
            if (in >= end) {
                delete[] field;
                return -1;
            }
            const uint8 flag = *in++;
            const bool wide = (flag & WIDE_VALUES) != 0;
            float dx, dy;
            if (!read_component((flag >> X_SHIFT) & 3, wide, in, end, &dx) ||
                !read_component((flag >> Y_SHIFT) & 3, wide, in, end, &dy)) {
                delete[] field;
                return -1;
            }
            float leftX = 0, leftY = 0, upX = 0, upY = 0;
            if (column > 0) {
                leftX = cell[-1].x;
                leftY = cell[-1].y;
            }
            if (row > 0) {
                upX = cell[-fullWidth].x;
                upY = cell[-fullWidth].y;
            }
            cell->x = decoded_displacement(dx, leftX, upX);
            cell->y = decoded_displacement(dy, leftY, upY);
        }
        cell += skip;
    }

    rubber_t* place = field;
    for (int32 j = 0; j < fullHeight; j++) {
        for (int32 i = 0; i < fullWidth; i++, place++) {
            place->x += (float)(i - border);
            place->y += (float)(j - border);
        }
    }

    *rubber = field;
    if (bytes != nullptr)
        *bytes = (int32)(cells * sizeof(rubber_t));
    if (rubberWidth != nullptr)
        *rubberWidth = fullWidth;
    if (rubberHeight != nullptr)
        *rubberHeight = fullHeight;
    if (imageWidth != nullptr)
        *imageWidth = width;
    if (imageHeight != nullptr)
        *imageHeight = height;
    return 0;
}

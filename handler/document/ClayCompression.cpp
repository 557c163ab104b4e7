#include "document/ClayCompression.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include <zlib.h>

#include "document/BigEndian.h"

#include <Matter.h>

namespace {

const uint32 kSignature = 'clay';
const uint32 kHeaderSize = 16;
// 2^28 heights (1 GiB of floats): far beyond any picture the editor holds,
// and a bound that keeps every byte count within 32 bits.
const uint64 kMaxHeights = (uint64)1 << 28;

} // namespace

int32 FlattenClay(const Matter* matter, void** data, uint32* size)
{
    if (matter == nullptr || data == nullptr || size == nullptr || matter->InitStatus() != 0)
        return -1;
    const uint32 width = (uint32)matter->ClayIntegerWidth();
    const uint32 height = (uint32)matter->ClayIntegerHeight();
    const uint64 count = (uint64)width * height;
    if (count == 0 || count > kMaxHeights)
        return -1;

    std::unique_ptr<uint8[]> planes(new (std::nothrow) uint8[(size_t)count * 4]);
    if (planes == nullptr)
        return -1;
    const uLong planeBytes = (uLong)(count * 4);
    const float* clay = matter->GetClay();
    for (uint64 i = 0; i < count; i++) {
        uint32 bits;
        std::memcpy(&bits, &clay[i], 4);
        for (int plane = 0; plane < 4; plane++)
            planes[(size_t)(plane * count + i)] = (uint8)(bits >> (8 * plane));
    }

    uLong bound = compressBound(planeBytes);
    uint8* buffer = (uint8*)std::malloc(kHeaderSize + (size_t)bound);
    if (buffer == nullptr)
        return -1;
    uLongf deflated = bound;
    if (compress2(buffer + kHeaderSize, &deflated, planes.get(), planeBytes,
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        std::free(buffer);
        return -1;
    }
    put_big_uint32(buffer, kSignature);
    put_big_uint32(buffer + 4, width);
    put_big_uint32(buffer + 8, height);
    put_big_uint32(buffer + 12, (uint32)deflated);
    *data = buffer;
    *size = kHeaderSize + (uint32)deflated;
    return 0;
}

int32 UnflattenClay(const void* data, uint32 length, float** clay, int32* width, int32* height)
{
    if (data == nullptr || clay == nullptr || width == nullptr || height == nullptr ||
        length < kHeaderSize)
        return -1;
    const uint8* bytes = (const uint8*)data;
    const uint32 columns = get_big_uint32(bytes + 4);
    const uint32 rows = get_big_uint32(bytes + 8);
    const uint32 deflated = get_big_uint32(bytes + 12);
    const uint64 count = (uint64)columns * rows;
    if (get_big_uint32(bytes) != kSignature || columns == 0 || rows == 0 || count > kMaxHeights ||
        deflated > length - kHeaderSize)
        return -1;

    // Deflate packs at most 1032 bytes into one, so a short stream cannot
    // claim a huge clay and make the reader allocate it.
    if (count * 4 > (uint64)deflated * 1032 + 64)
        return -1;
    std::unique_ptr<uint8[]> planes(new (std::nothrow) uint8[(size_t)count * 4]);
    if (planes == nullptr)
        return -1;
    uLongf inflated = (uLongf)(count * 4);
    // The heights must fill the planes exactly: uncompress fails on a stream
    // that would give more.
    if (uncompress(planes.get(), &inflated, bytes + kHeaderSize, deflated) != Z_OK ||
        inflated != (uLongf)(count * 4))
        return -1;

    float* heights = new (std::nothrow) float[(size_t)count];
    if (heights == nullptr)
        return -1;
    for (uint64 i = 0; i < count; i++) {
        uint32 bits = 0;
        for (int plane = 0; plane < 4; plane++)
            bits |= (uint32)planes[(size_t)(plane * count + i)] << (8 * plane);
        std::memcpy(&heights[i], &bits, 4);
        // An infinite or undefined height would poison the shading of the
        // whole picture.
        if (!std::isfinite(heights[i])) {
            delete[] heights;
            return -1;
        }
    }
    *clay = heights;
    *width = (int32)columns;
    *height = (int32)rows;
    return 0;
}

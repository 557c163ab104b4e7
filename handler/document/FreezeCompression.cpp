/*
 * Packs a freeze mask into a 16-byte header followed by one zlib stream, and unpacks it again.
 * Both directions refuse more than 2^28 values, so the packer writes no mask that the reader's
 * limit turns away. The reader tests the whole header before it allocates or inflates anything.
 */
#include "document/FreezeCompression.h"

#include <zlib.h>

#include "document/BigEndian.h"

namespace {

const uint32 kSignature = 'frez';
const size_t kHeaderSize = 16;
const uint64 kMaxValues = (uint64)1 << 28;

} // namespace

bool FlattenFreezeMask(const uint8* mask, int32 width, int32 height, std::vector<uint8>* bytes)
{
    bytes->clear();
    if (mask == nullptr || width <= 0 || height <= 0)
        return false;
    const uint64 count = (uint64)width * (uint64)height;
    if (count > kMaxValues)
        return false;
    // compressBound gives the worst case, so compress2 has room enough; it then replaces deflated
    // with the real length, which the trim below and the header both need.
    uLongf deflated = compressBound((uLong)count);
    bytes->resize(kHeaderSize + deflated);
    if (compress2(bytes->data() + kHeaderSize, &deflated, mask, (uLong)count,
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        bytes->clear();
        return false;
    }
    bytes->resize(kHeaderSize + deflated);
    put_big_uint32(bytes->data(), kSignature);
    put_big_uint32(bytes->data() + 4, (uint32)width);
    put_big_uint32(bytes->data() + 8, (uint32)height);
    put_big_uint32(bytes->data() + 12, (uint32)deflated);
    return true;
}

bool UnflattenFreezeMask(const void* data, size_t length, std::vector<uint8>* mask,
                         int32* width, int32* height)
{
    if (data == nullptr || length < kHeaderSize)
        return false;
    const uint8* bytes = (const uint8*)data;
    const uint32 columns = get_big_uint32(bytes + 4);
    const uint32 rows = get_big_uint32(bytes + 8);
    const uint32 deflated = get_big_uint32(bytes + 12);
    // The product is formed in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the
    // limit.
    const uint64 count = (uint64)columns * rows;
    if (get_big_uint32(bytes) != kSignature || columns == 0 || rows == 0 || count > kMaxValues ||
        columns > INT32_MAX || rows > INT32_MAX || deflated > length - kHeaderSize)
        return false;
    // Deflate packs at most 1032 bytes into one: a short stream cannot make
    // the reader allocate a huge mask.
    if (count > (uint64)deflated * 1032 + 64)
        return false;
    std::vector<uint8> values((size_t)count);
    uLongf inflated = (uLongf)count;
    if (uncompress(values.data(), &inflated, bytes + kHeaderSize, deflated) != Z_OK ||
        inflated != (uLongf)count)
        return false;
    // Swapped in only after the whole stream inflated, so a failed call leaves the caller's mask
    // and sizes as they were.
    mask->swap(values);
    *width = (int32)columns;
    *height = (int32)rows;
    return true;
}

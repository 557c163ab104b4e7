// Feeds arbitrary bytes to UnflattenRubber. What it accepts must hold the
// identity outside the coded area; a small accepted rubber of moderate
// displacements, coded again by FlattenRubber, must decode within one
// quantisation step of itself.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <IMP_Distances.h>
#include <Matter.h>

#include "document/RubberCompression.h"

namespace {

// Larger rubbers are valid, but their allocation and identity fill only slow
// the search down.
const uint64_t kMostCells = 1u << 22;

uint32 big_endian16(const uint8_t* data)
{
    return (uint32)data[0] << 8 | data[1];
}

// Codes the decoded rubber again through a matter of its shape.
void check_recoding(const rubber_t* rubber, int32 W, int32 H, int32 w, int32 h)
{
    int32 border = (W - w) / 2;
    // Keeps every delta codable: each is at most three displacements.
    for (int32 y = 0; y <= h; y++) {
        for (int32 x = 0; x <= w; x++) {
            const rubber_t& cell = rubber[(size_t)(y + border) * W + x + border];
            if (!(std::fabs(cell.x - x) < 500) || !(std::fabs(cell.y - y) < 500))
                return;
        }
    }
    static IMP_Distances distances(4);
    std::vector<uint32> input((size_t)w * h, 0xFF808080u), output((size_t)w * h);
    Matter matter(input.data(), output.data(), w, h, border, &distances);
    if (matter.InitStatus() != 0)
        abort();
    for (size_t i = 0; i < (size_t)W * H; i++)
        matter.GetRubber()[i] = rubber[i];
    void* data = nullptr;
    uint32 size = 0;
    if (FlattenRubber(&matter, &data, &size) != 0)
        abort();
    rubber_t* again = nullptr;
    int32 againW = 0, againH = 0, againw = 0, againh = 0;
    if (UnflattenRubber(data, size, &again, nullptr, &againW, &againH, &againw, &againh) != 0)
        abort();
    free(data);
    if (againW != W || againH != H || againw != w || againh != h)
        abort();
    for (int32 y = 0; y <= h; y++) {
        for (int32 x = 0; x <= w; x++) {
            size_t i = (size_t)(y + border) * W + x + border;
            if (!(std::fabs((double)again[i].x - rubber[i].x) < 0.05) ||
                !(std::fabs((double)again[i].y - rubber[i].y) < 0.05))
                abort();
        }
    }
    delete[] again;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // FlattenRubber prints its statistics on standard output.
    if (freopen("/dev/null", "w", stdout) == nullptr)
        return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 4 && (uint64_t)big_endian16(data) * big_endian16(data + 2) > kMostCells)
        return 0;
    rubber_t* rubber = (rubber_t*)0x1;
    int32 bytes = -7, W = -7, H = -7, w = -7, h = -7;
    if (UnflattenRubber(data, (uint32)size, &rubber, &bytes, &W, &H, &w, &h) != 0) {
        if (rubber != (rubber_t*)0x1 || bytes != -7 || W != -7 || H != -7 || w != -7 || h != -7)
            abort();
        return 0;
    }
    if (size < 8 || (uint32)W != big_endian16(data) || (uint32)H != big_endian16(data + 2) ||
        (uint32)w != big_endian16(data + 4) || (uint32)h != big_endian16(data + 6) ||
        bytes != W * H * 8 || (W - w) % 2 != 0 || W - w != H - h || W <= w)
        abort();
    int32 border = (W - w) / 2;
    for (int32 j = 0; j < H; j++) {
        for (int32 i = 0; i < W; i++) {
            bool coded = i >= border && i <= border + w && j >= border && j <= border + h;
            const rubber_t& cell = rubber[(size_t)j * W + i];
            if (!coded && (cell.x != (float)(i - border) || cell.y != (float)(j - border)))
                abort();
        }
    }
    if (w <= 64 && h <= 64 && border <= 16)
        check_recoding(rubber, W, H, w, h);
    delete[] rubber;
    return 0;
}

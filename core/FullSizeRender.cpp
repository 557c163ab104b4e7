#include "FullSizeRender.h"

#include <cstring>
#include <memory>

#include <Bitmap.h>
#include <Locker.h>

#include "Matter.h"

namespace {

// Share of the work done once the matter is re-sampled; the rest is the
// render.
const float kResampledShare = 0.2f;

void report(full_size_progress progress, void* data, float done)
{
    if (progress != nullptr)
        progress(done, data);
}

bool is_32_bit(const BBitmap* bitmap)
{
    return bitmap != nullptr && bitmap->Bits() != nullptr &&
           (bitmap->ColorSpace() == B_RGB32 || bitmap->ColorSpace() == B_RGBA32);
}

// source's pixels in a B_RGB32 bitmap whose rows are exactly its width, as a
// matter reads them; null when memory runs out.
std::unique_ptr<BBitmap> packed_copy(const BBitmap* source)
{
    auto copy = std::make_unique<BBitmap>(source->Bounds(), B_RGB32);
    if (copy->InitCheck() != B_OK || copy->Bits() == nullptr)
        return nullptr;
    const int32 rows = source->Bounds().IntegerHeight() + 1;
    const size_t rowBytes = (size_t)(source->Bounds().IntegerWidth() + 1) * 4;
    const uint8* from = (const uint8*)source->Bits();
    uint8* to = (uint8*)copy->Bits();
    for (int32 y = 0; y < rows; y++)
        std::memcpy(to + (size_t)y * copy->BytesPerRow(), from + (size_t)y * source->BytesPerRow(),
                    rowBytes);
    return copy;
}

} // namespace

BBitmap* RenderFullSize(Matter* matter, const BBitmap* source, BLocker* lock,
                        full_size_progress progress, void* data)
{
    report(progress, data, 0);
    std::unique_ptr<BBitmap> input;
    std::unique_ptr<BBitmap> output;
    std::unique_ptr<Matter> full;
    {
        BAutolock hold(lock);
        if (matter == nullptr || matter->InitStatus() != 0 || !is_32_bit(source))
            return nullptr;
        input = packed_copy(source);
        if (input == nullptr)
            return nullptr;
        output = std::make_unique<BBitmap>(source->Bounds(), B_RGB32);
        if (output->InitCheck() != B_OK || output->Bits() == nullptr)
            return nullptr;
        const int32 width = source->Bounds().IntegerWidth() + 1;
        const int32 height = source->Bounds().IntegerHeight() + 1;
        full = std::make_unique<Matter>(matter, (uint32*)input->Bits(), (uint32*)output->Bits(),
                                        width, height);
    }
    if (full->InitStatus() != 0)
        return nullptr;
    report(progress, data, kResampledShare);

    // What the window shows: the rubber with the clay layers the light
    // editor has on (copied with the matter).
    full->EnableLayer(MATTER_LAYER_RUBBER);
    full->SetSpeedFlag(false);
    full->RenderAll();
    // The matter borrows the images: it goes before they do.
    full.reset();
    report(progress, data, 1);
    return output.release();
}

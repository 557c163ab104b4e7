#include "canvas/CanvasOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <Bitmap.h>
#include <Matter.h>

namespace {

// The freeze mask's red at full freeze, and how much of it covers the
// picture there: enough to see, little enough to see the picture through.
const uint32 kFreezeRed = 0xE0;
const float kFreezeCover = 0.45f;
// The mesh lines: a light cyan, mostly opaque.
const uint32 kMeshColour[3] = {0xFF, 0xE0, 0x30}; // blue, green, red bytes
const float kMeshCover = 0.75f;

int32 mesh_cell(float position)
{
    return (int32)std::floor(position / (float)CanvasOverlay::kMeshSpacing);
}

// One byte of a pixel moved by cover of the way to value.
inline uint32 blend(uint32 pixel, int shift, uint32 value, float cover)
{
    const float old = (float)((pixel >> shift) & 0xFF);
    return (uint32)std::lround(old + ((float)value - old) * cover) << shift;
}

} // namespace

void CanvasOverlay::Update(const Matter* matter, BRect r)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (matter == nullptr || matter->InitStatus() != 0) {
        m_width = m_height = 0;
        m_freeze.clear();
        m_mesh.clear();
        return;
    }
    const int32 width = matter->ImageIntegerWidth();
    const int32 height = matter->ImageIntegerHeight();
    if (width != m_width || height != m_height) {
        m_width = width;
        m_height = height;
        m_mesh.assign((size_t)width * height, 0);
        m_freeze.clear();
        r = matter->ImageBounds();
    }
    // One pixel more on every side: a mesh line is found between neighbours.
    r = matter->ClipToImage(r.InsetByCopy(-1, -1));
    if (!r.IsValid())
        return;
    const int32 left = (int32)r.left, top = (int32)r.top;
    const int32 right = (int32)r.right, bottom = (int32)r.bottom;

    const uint8* mask = matter->GetFreezeMask();
    if (mask == nullptr) {
        m_freeze.clear();
    } else {
        if (m_freeze.empty()) {
            m_freeze.assign(mask, mask + (size_t)width * height);
        } else {
            for (int32 y = top; y <= bottom; y++)
                std::memcpy(&m_freeze[(size_t)y * width + left], mask + (size_t)y * width + left,
                            (size_t)(right - left + 1));
        }
    }
    if (m_mesh_shown.load())
        update_mesh(matter, left, top, right, bottom);
}

void CanvasOverlay::update_mesh(const Matter* matter, int32 left, int32 top, int32 right,
                                int32 bottom)
{
    // A pixel lies on a line where the source position's mesh cell differs
    // from its right or lower neighbour's; the rubber has a border, so the
    // last column and row have neighbours too.
    const rubber_t* rubber = matter->GetRubber();
    const int32 border = matter->GetBorderSize();
    const int32 row = matter->RubberIntegerWidth();
    const bool lastHasNeighbour = border > 0;
    for (int32 y = top; y <= bottom; y++) {
        const rubber_t* cell = rubber + (size_t)(y + border) * row + border;
        uint8* out = &m_mesh[(size_t)y * m_width];
        for (int32 x = left; x <= right; x++) {
            const rubber_t& c = cell[x];
            const int32 cx = mesh_cell(c.x), cy = mesh_cell(c.y);
            bool line = false;
            if (x + 1 < m_width || lastHasNeighbour) {
                const rubber_t& n = cell[x + 1];
                line = mesh_cell(n.x) != cx || mesh_cell(n.y) != cy;
            }
            if (!line && (y + 1 < m_height || lastHasNeighbour)) {
                const rubber_t& n = cell[x + row];
                line = mesh_cell(n.x) != cx || mesh_cell(n.y) != cy;
            }
            out[x] = line ? 1 : 0;
        }
    }
}

void CanvasOverlay::Draw(BBitmap* target, BRect update, float scale, BPoint offset)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const bool freeze = m_freeze_shown && !m_freeze.empty();
    const bool mesh = m_mesh_shown && !m_mesh.empty();
    if ((!freeze && !mesh) || m_width == 0 || !(scale > 0))
        return;
    // The screen pixels that show the image.
    BRect image(offset.x, offset.y, offset.x + (float)m_width * scale - 1,
                offset.y + (float)m_height * scale - 1);
    BRect area = update & target->Bounds() & image;
    if (!area.IsValid())
        return;
    const int32 left = (int32)std::ceil(area.left), top = (int32)std::ceil(area.top);
    const int32 right = (int32)std::floor(area.right), bottom = (int32)std::floor(area.bottom);
    // Zoomed out, a screen pixel covers span x span image pixels; a mesh
    // line anywhere in them is drawn, so that no line drops out.
    const int32 span = std::clamp((int32)std::lround(1 / scale), (int32)1, (int32)16);
    const float inverse = 1 / scale;
    auto under = [&](int32 screen, float origin, int32 size) {
        const float at = ((float)screen - origin) * inverse - 0.5f * (float)(span - 1);
        return std::clamp((int32)std::floor(at + 0.5f), (int32)0, size - 1);
    };
    uint8* bits = (uint8*)target->Bits();
    const int32 stride = target->BytesPerRow();
    for (int32 y = top; y <= bottom; y++) {
        const int32 iy = under(y, offset.y, m_height);
        uint32* out = (uint32*)(bits + (size_t)y * stride);
        for (int32 x = left; x <= right; x++) {
            const int32 ix = under(x, offset.x, m_width);
            uint32 pixel = out[x];
            if (freeze) {
                const uint8 value = m_freeze[(size_t)iy * m_width + ix];
                if (value != 0) {
                    const float cover = kFreezeCover * (float)value / 255.0f;
                    pixel = blend(pixel, 0, 0x20, cover) | blend(pixel, 8, 0x20, cover) |
                            blend(pixel, 16, kFreezeRed, cover) | (pixel & 0xFF000000u);
                }
            }
            if (mesh) {
                bool line = false;
                for (int32 j = iy; j < std::min(iy + span, m_height) && !line; j++)
                    for (int32 i = ix; i < std::min(ix + span, m_width) && !line; i++)
                        line = m_mesh[(size_t)j * m_width + i] != 0;
                if (line)
                    pixel = blend(pixel, 0, kMeshColour[0], kMeshCover) |
                            blend(pixel, 8, kMeshColour[1], kMeshCover) |
                            blend(pixel, 16, kMeshColour[2], kMeshCover) |
                            (pixel & 0xFF000000u);
            }
            out[x] = pixel;
        }
    }
}

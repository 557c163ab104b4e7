// The freeze mask: which pixels' rubber the rubber tools may move.

#include "Matter.h"

#include <algorithm>
#include <cstring>

uint8* Matter::FreezeMask()
{
    if (m_init_status != 0)
        return nullptr;
    if (m_freeze.empty()) {
        m_freeze.assign((size_t)m_width * m_height, 0);
        m_freeze_descriptor = TBC2DBuffer(1, ImageBounds(), m_freeze.data());
    }
    return m_freeze.data();
}

void Matter::FreezeAll()
{
    if (uint8* mask = FreezeMask())
        std::memset(mask, 255, m_freeze.size());
}

void Matter::ThawAll()
{
    SetFreezeMask(nullptr);
}

void Matter::InvertFreeze()
{
    if (FreezeMask() == nullptr)
        return;
    for (uint8& value : m_freeze)
        value = (uint8)(255 - value);
}

bool Matter::SetFreezeMask(const uint8* values)
{
    if (m_init_status != 0)
        return false;
    if (values == nullptr) {
        std::vector<uint8>().swap(m_freeze);
        m_freeze_descriptor = TBC2DBuffer();
        return true;
    }
    uint8* mask = FreezeMask();
    std::memcpy(mask, values, m_freeze.size());
    return true;
}

void Matter::resample_freeze(Matter* source)
{
    if (source->GetFreezeMask() != nullptr)
        ResampleFreezeMask(source->GetFreezeMask(), source->m_width, source->m_height);
}

// Nearest pixel of the old image for each new one (the mask is painted, and
// a blend of two values would soften its edge at every change of size).
bool Matter::ResampleFreezeMask(const uint8* old, int32 oldWidth, int32 oldHeight)
{
    if (m_init_status != 0 || old == nullptr || oldWidth <= 0 || oldHeight <= 0)
        return false;
    uint8* mask = FreezeMask();
    for (int32 y = 0; y < m_height; y++) {
        const int32 oy =
            std::min(oldHeight - 1, (int32)((y + 0.5) * oldHeight / m_height));
        for (int32 x = 0; x < m_width; x++) {
            const int32 ox = std::min(oldWidth - 1, (int32)((x + 0.5) * oldWidth / m_width));
            mask[(size_t)y * m_width + x] = old[(size_t)oy * oldWidth + ox];
        }
    }
    return true;
}

// The re-sampling constructor: a matter for new images of another size,
// built from an existing one when the document's image is replaced.

#include "Matter.h"

#include <algorithm>
#include <cmath>

namespace {

// The scale from new to old positions along one axis, (old - 1) / (new - 1).
// A one-pixel-wide (or high) old or new image has no such scale: it keeps
// the positions as they are (scale 1).
float rubber_scale(int32 oldSize, int32 newSize)
{
    if (oldSize <= 1 || newSize <= 1)
        return 1.0f;
    return (float)(oldSize - 1) / (float)(newSize - 1);
}

} // namespace

Matter::Matter(Matter* source, uint32* input, uint32* output, int32 width, int32 height)
{
    clear_fields();
    if (source == nullptr || source->InitStatus() != 0)
        return;

    m_distances = source->m_distances;
    m_border = source->m_border;
    if (create_shading_parameters()) {
        allocate_buffer_arrays();
        if (SetImage(input, output, width, height, 0) == 0) {
            std::copy(source->m_convolution_matrix, source->m_convolution_matrix + 25,
                      m_convolution_matrix);
            // At the same size the fields are copied bit for bit: the
            // interpolation at whole cells would be exact too, but the border
            // fade would not.
            const bool sameSize = width == source->m_width && height == source->m_height;
            if (sameSize) {
                std::copy(source->m_rubber,
                          source->m_rubber + (size_t)m_rubber_width * m_rubber_height, m_rubber);
                std::copy(source->m_clay, source->m_clay + (size_t)m_clay_width * m_clay_height,
                          m_clay);
            } else {
                resample_rubber(source);
                fade_rubber_border();
            }
            m_layer_state = source->m_layer_state;
            m_speed_flag = source->m_speed_flag;
            m_flat_clay_shaded = source->m_flat_clay_shaded;
            copy_illumination(source);
            if (!sameSize)
                resample_clay(source);
            resample_freeze(source);
        }
    }
    start_render_looper();
}

void Matter::resample_rubber(Matter* source)
{
    float sx = rubber_scale(source->m_width, m_width);
    float sy = rubber_scale(source->m_height, m_height);
    float inverseX = 1.0f / sx;
    float inverseY = 1.0f / sy;
    float left = (float)source->m_rubber_left;
    float top = (float)source->m_rubber_top;
    float right = (float)source->m_rubber_right;
    float bottom = (float)source->m_rubber_bottom;
    int32 lastColumn = source->m_rubber_width - 1;
    int32 lastRow = source->m_rubber_height - 1;
    const rubber_t* old = source->m_rubber;
    int32 oldRow = source->m_rubber_width;

    rubber_t* cell = m_rubber;
    for (int32 y = m_rubber_top; y <= m_rubber_bottom; y++) {
        float py = (float)y * sy;
        for (int32 x = m_rubber_left; x <= m_rubber_right; x++, cell++) {
            float px = (float)x * sx;
            if (px < left || px > right || py < top || py > bottom) {
                cell->x = (float)x;
                cell->y = (float)y;
                continue;
            }
            // Bilinear between the four old cells around the position; at
            // the field's last column or row the cell beyond has weight 0
            // and is not read (the last one is taken instead).
            float u = px - left;
            float v = py - top;
            int32 i = std::min((int32)u, lastColumn);
            int32 j = std::min((int32)v, lastRow);
            float fx = u - (float)i;
            float fy = v - (float)j;
            int32 i1 = std::min(i + 1, lastColumn);
            int32 j1 = std::min(j + 1, lastRow);
            const rubber_t& c00 = old[(intptr_t)j * oldRow + i];
            const rubber_t& c10 = old[(intptr_t)j * oldRow + i1];
            const rubber_t& c01 = old[(intptr_t)j1 * oldRow + i];
            const rubber_t& c11 = old[(intptr_t)j1 * oldRow + i1];
            float w00 = (1.0f - fx) * (1.0f - fy);
            float w10 = fx * (1.0f - fy);
            float w01 = (1.0f - fx) * fy;
            float w11 = fx * fy;
            float ox = w00 * c00.x + w10 * c10.x + w01 * c01.x + w11 * c11.x;
            float oy = w00 * c00.y + w10 * c10.y + w01 * c01.y + w11 * c11.y;
            // Back into the new image's coordinates.
            cell->x = ox * inverseX;
            cell->y = oy * inverseY;
        }
    }
}

// When the re-sampled field is deformed out to its outer ring, the bands
// around the image are blended toward the identity over L = border / 4 cells
// (at most 30): a cell F cells outside the image keeps F / L of its own
// position. Below 4 cells of border there is no band to blend (L = 0).
// All four sides are faded alike.
void Matter::fade_rubber_border()
{
    int32 bands = std::min(m_border / 4, 30);
    if (bands <= 0)
        return;

    auto differs = [](const rubber_t& cell, int32 x, int32 y) {
        return std::fabs(cell.x - (float)x) > 0.01 || std::fabs(cell.y - (float)y) > 0.01;
    };
    auto at = [this](int32 x, int32 y) -> rubber_t& {
        return m_rubber[(intptr_t)(y - m_rubber_top) * m_rubber_width + (x - m_rubber_left)];
    };
    bool deformed = false;
    for (int32 x = m_rubber_left; x <= m_rubber_right && !deformed; x++)
        deformed = differs(at(x, m_rubber_top), x, m_rubber_top);
    for (int32 x = m_rubber_left; x <= m_rubber_right && !deformed; x++)
        deformed = differs(at(x, m_rubber_bottom), x, m_rubber_bottom);
    for (int32 y = m_rubber_top; y <= m_rubber_bottom && !deformed; y++)
        deformed = differs(at(m_rubber_left, y), m_rubber_left, y);
    for (int32 y = m_rubber_top; y <= m_rubber_bottom && !deformed; y++)
        deformed = differs(at(m_rubber_right, y), m_rubber_right, y);
    if (!deformed)
        return;

    float step = 1.0f / (float)bands;
    for (int32 y = m_rubber_top; y <= m_rubber_bottom; y++) {
        int32 outY = y < 0 ? -y : (y >= m_height ? y - (m_height - 1) : 0);
        for (int32 x = m_rubber_left; x <= m_rubber_right; x++) {
            int32 outX = x < 0 ? -x : (x >= m_width ? x - (m_width - 1) : 0);
            if (outX == 0 && outY == 0)
                continue;
            int32 distance = outX == 0 ? outY : (outY == 0 ? outX : std::min(outX, outY));
            if (distance > bands)
                continue;
            float g = (float)distance * step;
            rubber_t& cell = at(x, y);
            cell.x = g * (float)x + (1.0f - g) * cell.x;
            cell.y = (1.0f - g) * cell.y + g * (float)y;
        }
    }
}

void Matter::resample_clay(Matter* source)
{
    ResampleClay(source->m_clay, source->m_clay_width, source->m_clay_height);
}

void Matter::ResampleClay(const float* old, int32 clayWidth, int32 clayHeight)
{
    if (m_init_status != 0 || old == nullptr || clayWidth < 1 || clayHeight < 1)
        return;
    // The clay has a point more than its picture each way, the first at
    // (-0.5, -0.5).
    const int32 sourceWidth = clayWidth - 1, sourceHeight = clayHeight - 1;
    float cx = (float)(sourceWidth + 1) / (float)(m_width + 1);
    float cy = (float)(sourceHeight + 1) / (float)(m_height + 1);
    float left = -0.5f;
    float top = -0.5f;
    float right = sourceWidth - 0.5f;
    float bottom = sourceHeight - 0.5f;
    int32 lastColumn = clayWidth - 1;
    int32 lastRow = clayHeight - 1;
    int32 oldRow = clayWidth;
    // Heights are in pixels like the positions: a picture made k times larger
    // gets bumps k times higher, so the relief keeps its slopes, its light
    // and its shadows (unscaled heights would flatten a full-size export).
    float heightScale = 1.0f / std::sqrt(cx * cy);

    float* point = m_clay;
    for (int32 j = 0; j < m_clay_height; j++) {
        float py = ((float)j - 0.5f) * cy;
        for (int32 i = 0; i < m_clay_width; i++, point++) {
            float px = ((float)i - 0.5f) * cx;
            if (px < left || px > right || py < top || py > bottom) {
                *point = 0.0f;
                continue;
            }
            float u = px - left;
            float v = py - top;
            int32 a = std::min((int32)u, lastColumn);
            int32 b = std::min((int32)v, lastRow);
            float fx = u - (float)a;
            float fy = v - (float)b;
            int32 a1 = std::min(a + 1, lastColumn);
            int32 b1 = std::min(b + 1, lastRow);
            *point = heightScale * ((1.0f - fx) * (1.0f - fy) * old[(intptr_t)b * oldRow + a] +
                                    fx * (1.0f - fy) * old[(intptr_t)b * oldRow + a1] +
                                    (1.0f - fx) * fy * old[(intptr_t)b1 * oldRow + a] +
                                    fx * fy * old[(intptr_t)b1 * oldRow + a1]);
        }
    }
}

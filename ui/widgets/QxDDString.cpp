#include "widgets/QxDDString.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <Bitmap.h>
#include <TextView.h>

#include "host/QxBitmapView.h"

namespace {

// The bytes of a flattened run array, copied through the platform's own
// format (it knows the length); null when there are none or they are bad.
void* copy_runs(const void* runs)
{
    if (runs == nullptr)
        return nullptr;
    text_run_array* array = BTextView::UnflattenRunArray(runs);
    if (array == nullptr)
        return nullptr;
    void* copy = BTextView::FlattenRunArray(array);
    BTextView::FreeRunArray(array);
    return copy;
}

uint32* row_of(BBitmap* bitmap, int32 y)
{
    return reinterpret_cast<uint32*>(static_cast<uint8*>(bitmap->Bits()) +
                                     y * bitmap->BytesPerRow());
}

// The glyph coverage moved by offset and blurred size times, scaled by
// opacity, as an alpha plane (width x height).
std::vector<uint8> shadow_plane(BBitmap* text, int32 width, int32 height, int32 size, BPoint offset,
                                float opacity)
{
    BBitmap spread(BRect(0, 0, width - 1, height - 1), B_RGB32);
    int32 dx = (int32)offset.x;
    int32 dy = (int32)offset.y;
    for (int32 y = 0; y < height; y++) {
        uint32* out = row_of(&spread, y);
        int32 sy = y - dy;
        for (int32 x = 0; x < width; x++) {
            int32 sx = x - dx;
            uint32 alpha = 0;
            if (sx >= 0 && sx < width && sy >= 0 && sy < height)
                alpha = row_of(text, sy)[sx] >> 24;
            out[x] = alpha << 24;
        }
    }
    for (int32 pass = 0; pass < size; pass++)
        QxBitmapView::BlurBitmap(&spread, spread.Bounds());
    std::vector<uint8> plane(width * height);
    float scale = std::clamp(opacity, 0.0f, 1.0f);
    for (int32 y = 0; y < height; y++) {
        const uint32* in = row_of(&spread, y);
        for (int32 x = 0; x < width; x++)
            plane[y * width + x] = (uint8)((in[x] >> 24) * scale);
    }
    return plane;
}

// Straight-alpha "over" of colour a (alpha aa) onto colour b (alpha ab).
uint32 over(uint32 a, uint32 b)
{
    uint32 aa = a >> 24;
    uint32 ab = b >> 24;
    uint32 out = aa + ab * (255 - aa) / 255;
    if (out == 0)
        return 0;
    uint32 result = out << 24;
    for (int32 shift = 0; shift <= 16; shift += 8) {
        uint32 ca = (a >> shift) & 0xFF;
        uint32 cb = (b >> shift) & 0xFF;
        uint32 c = (ca * aa * 255 + cb * ab * (255 - aa)) / (out * 255);
        result |= std::min<uint32>(c, 255) << shift;
    }
    return result;
}

} // namespace

QxDDString::QxDDString(BPoint position, const char* name, const char* text, const void* runs,
                       const BFont* font, QxColor color, alignment align)
    : QxDirectDrawer(BRect(position, position), name, QX_WILL_DRAW), m_position(position),
      m_text(strdup(text != nullptr ? text : "")), m_runs(copy_runs(runs)),
      m_font(font != nullptr ? *font : *be_plain_font), m_color(color), m_alignment(align)
{
    render();
    place();
}

QxDDString::~QxDDString()
{
    DeleteTickers();
    free(m_text);
    free(m_runs);
    delete m_rendered;
    delete m_shown;
}

void QxDDString::DirectDraw(BRect update, BBitmap* target)
{
    if (m_shown == nullptr || m_fade == 0)
        return;
    BRect r = update & Frame();
    if (!r.IsValid())
        return;
    QxBitmapView::OverlayBitmap(target, r, m_shown, Frame().LeftTop(), BPoint(0, 0), B_OP_COPY);
}

void QxDDString::TickRoutine(int32 id, uint64 step, float)
{
    if (id != QX_FADE_IN && id != QX_FADE_OUT)
        return;
    // The level follows the step number, so a skipped step leaves no trace.
    uint32 levels = (uint32)std::min<uint64>(step + 1, 32) * 8;
    uint8 level = id == QX_FADE_IN ? (uint8)std::min<uint32>(levels, 255)
                                   : (uint8)(levels >= 255 ? 0 : 255 - levels);
    QxBitmapView* host = Parent();
    if (host == nullptr) {
        SetFadeLevel(level);
        return;
    }
    // A busy window may skip a step, but not the last: the fade would stop
    // short of where it ends. Lock gives up when the ticker is ended.
    const bool last = levels >= 255;
    if (last ? !host->Lock() : host->LockWithTimeout(10000) != B_OK)
        return;
    // The opposite fade may have stopped this one while the step waited.
    if (IsTickerRunning(id))
        SetFadeLevel(level);
    host->Unlock();
}

void QxDDString::SetText(const char* text, const void* runs)
{
    free(m_text);
    m_text = strdup(text != nullptr ? text : "");
    free(m_runs);
    m_runs = copy_runs(runs);
    render();
    BRect old = ShadowFrame();
    place();
    Invalidate(old | ShadowFrame());
}

void QxDDString::SetColor(QxColor color)
{
    m_color = color;
    render();
    Invalidate();
}

void QxDDString::SetFont(const BFont* font)
{
    m_font = font != nullptr ? *font : *be_plain_font;
    render();
    BRect old = ShadowFrame();
    place();
    Invalidate(old | ShadowFrame());
}

void QxDDString::SetPosition(BPoint position)
{
    m_position = position;
    BRect old = ShadowFrame();
    place();
    Invalidate(old | ShadowFrame());
}

void QxDDString::SetShadow(int32 size, BPoint offset, int32 kind, float opacity, QxColor color)
{
    m_shadow_kind = kind == QX_OUTER_SHADOW || kind == QX_INNER_SHADOW ? kind : QX_NO_SHADOW;
    m_shadow_size = std::max<int32>(size, 0);
    m_shadow_offset = offset;
    m_shadow_opacity = opacity;
    m_shadow_color = color.alpha == 0 ? QxColor{0, 0, 0, 255} : color;
    compose();
    Invalidate();
}

void QxDDString::OverlayInnerShadow(int32 size, BPoint offset, float opacity, QxColor color)
{
    SetShadow(size, offset, QX_INNER_SHADOW, opacity, color);
}

void QxDDString::SetFadeLevel(uint8 level)
{
    if (level == m_fade)
        return;
    m_fade = level;
    compose();
    Invalidate();
}

void QxDDString::render()
{
    delete m_rendered;
    m_rendered = QxBitmapView::RenderString(m_text, m_runs, &m_font, m_color);
    compose();
}

void QxDDString::place()
{
    float width = 0;
    float height = 0;
    if (m_rendered != nullptr) {
        width = m_rendered->Bounds().Width();
        height = m_rendered->Bounds().Height();
    }
    float left = m_position.x;
    if (m_alignment == B_ALIGN_RIGHT)
        left = m_position.x - width;
    else if (m_alignment == B_ALIGN_CENTER)
        left = m_position.x - floorf(width / 2);
    SetFrame(BRect(left, m_position.y, left + width, m_position.y + height), false);
}

void QxDDString::compose()
{
    delete m_shown;
    m_shown = nullptr;
    if (m_rendered == nullptr)
        return;
    m_shown = new BBitmap(m_rendered->Bounds(), B_RGB32);
    int32 width = (int32)m_rendered->Bounds().Width() + 1;
    int32 height = (int32)m_rendered->Bounds().Height() + 1;
    // The outer shadow is the moved coverage at the opacity; the inner one
    // needs the moved coverage itself, the opacity applies to what it leaves.
    float opacity = std::clamp(m_shadow_opacity, 0.0f, 1.0f);
    std::vector<uint8> shadow;
    if (m_shadow_kind != QX_NO_SHADOW)
        shadow = shadow_plane(m_rendered, width, height, m_shadow_size, m_shadow_offset,
                              m_shadow_kind == QX_OUTER_SHADOW ? opacity : 1.0f);
    uint32 shadowColor = qx_color_to_pixel(m_shadow_color) & 0x00FFFFFF;
    uint32 innerStrength = (uint32)(255 * opacity);

    for (int32 y = 0; y < height; y++) {
        const uint32* in = row_of(m_rendered, y);
        uint32* out = row_of(m_shown, y);
        for (int32 x = 0; x < width; x++) {
            uint32 pixel = in[x];
            if (m_shadow_kind == QX_OUTER_SHADOW) {
                pixel = over(pixel, shadowColor | (uint32)shadow[y * width + x] << 24);
            } else if (m_shadow_kind == QX_INNER_SHADOW && (pixel >> 24) != 0) {
                // The glyph darkens where its moved copy leaves it bare.
                uint32 bare = 255 - shadow[y * width + x];
                uint32 strength = bare * innerStrength / 255;
                uint32 darkened = over(shadowColor | strength << 24, pixel | 0xFF000000);
                pixel = (darkened & 0x00FFFFFF) | (pixel & 0xFF000000);
            }
            if (m_fade < 255)
                pixel = (pixel & 0x00FFFFFF) | ((pixel >> 24) * m_fade / 255) << 24;
            out[x] = pixel;
        }
    }
}

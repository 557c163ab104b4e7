#include "clay/QxDDBorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <Bitmap.h>

#include "clay/IlluminationMessages.h"
#include "clay/QxDDClay.h"
#include "host/QxBitmapView.h"
#include "widgets/QxDDBackground.h"

namespace {

void replace_int32(BMessage* message, const char* name, int32 value)
{
    message->RemoveName(name);
    message->AddInt32(name, value);
}

} // namespace

QxDDBorder::QxDDBorder(BRect frame, const char* name, int32 flags, BMessage* configuration,
                       int32 masterWidth, int32 masterHeight, int32 mode, QxColor color,
                       const uint32* pixels)
    : QxDirectDrawer(frame, name, flags | QX_WILL_DRAW, configuration),
      m_master_width(std::max<int32>(1, masterWidth)),
      m_master_height(std::max<int32>(1, masterHeight)), m_mode(mode), m_color(color)
{
    BMessage* settings = Configuration();
    replace_int32(settings, "MasterWidth", m_master_width);
    replace_int32(settings, "MasterHeight", m_master_height);
    replace_int32(settings, "Mode", mode);
    replace_int32(settings, "red", color.red);
    replace_int32(settings, "green", color.green);
    replace_int32(settings, "blue", color.blue);
    m_radius = settings->GetFloat("Radius", std::min(m_master_width, m_master_height) / 2.0f);

    m_master.assign((size_t)m_master_width * m_master_height, 0);
    if (mode < 0) {
        m_client = new QxDDClay(BRect(0, 0, m_master_width - 1, m_master_height - 1), "client",
                                QX_WILL_DRAW, settings);
        m_client->SetLayerState(QX_CLAY_SURFACE_LAYER);
        model_master();
    } else if (pixels != nullptr) {
        std::copy(pixels, pixels + m_master.size(), m_master.begin());
    }

    SetEdgeRelative(QX_RIGHT_EDGE, QX_WINDOW_RELATIVE, 1, 0, 0);
    SetEdgeRelative(QX_BOTTOM_EDGE, QX_WINDOW_RELATIVE, 1, 0, 0);
    // Frame sizes count right - left: the master's pixels less one.
    SetSizeLimits(m_master_width - 1, m_master_height - 1, -1, -1);
}

QxDDBorder::~QxDDBorder()
{
    delete m_client;
}

void QxDDBorder::model_master()
{
    if (m_client == nullptr)
        return;
    // Clay points sit on pixel corners, from -0.5 to size - 0.5; the dome's
    // middle is a band half a pixel wide, so that an odd master's middle
    // column and row are level and tile without seams.
    float* clay = m_client->GetClay();
    int32 columns = m_client->ClayIntegerWidth();
    int32 rows = m_client->ClayIntegerHeight();
    float centreX = (m_master_width - 1) / 2.0f;
    float centreY = (m_master_height - 1) / 2.0f;
    float radius2 = m_radius * m_radius;
    for (int32 j = 0; j < rows; j++) {
        float dy = std::max(0.0f, fabsf(j - 0.5f - centreY) - 0.25f);
        for (int32 i = 0; i < columns; i++) {
            float dx = std::max(0.0f, fabsf(i - 0.5f - centreX) - 0.25f);
            float rest = radius2 - dx * dx - dy * dy;
            clay[j * columns + i] = rest > 0 ? sqrtf(rest) : 0;
        }
    }
    m_client->SetColor(QxColor{m_color.red, m_color.green, m_color.blue, 255});
    m_client->Render(m_client->Frame());

    BBitmap master(BRect(0, 0, m_master_width - 1, m_master_height - 1), B_RGB32);
    QxBitmapView::FillRectangle(&master, master.Bounds(), QXCOLOR_TRANSPARENT, B_OP_COPY);
    m_client->DirectDraw(master.Bounds(), &master);
    float inX = std::min(m_radius, centreX + 0.5f);
    float inY = std::min(m_radius, centreY + 0.5f);
    const BPoint centres[] = {
        BPoint(inX - 0.5f, inY - 0.5f),
        BPoint(m_master_width - inX - 0.5f, inY - 0.5f),
        BPoint(inX - 0.5f, m_master_height - inY - 0.5f),
        BPoint(m_master_width - inX - 0.5f, m_master_height - inY - 0.5f),
    };
    for (BPoint centre : centres)
        QxBitmapView::StrokeAntialiasedDiskOnAlphaChannel(&master, master.Bounds(), centre,
                                                          m_radius);
    for (int32 y = 0; y < m_master_height; y++) {
        const uint32* row = reinterpret_cast<const uint32*>(
            static_cast<const uint8*>(master.Bits()) + y * master.BytesPerRow());
        std::copy(row, row + m_master_width, m_master.begin() + (size_t)y * m_master_width);
    }
}

void QxDDBorder::DirectDraw(BRect update, BBitmap* target)
{
    BRect clip = update & Frame();
    if (!clip.IsValid())
        return;
    BRect f = Frame();
    f = BRect(floorf(f.left), floorf(f.top), floorf(f.right), floorf(f.bottom));
    int32 cw = CornerWidth();
    int32 ch = CornerHeight();
    int32 w = m_master_width;
    int32 h = m_master_height;
    uint32* m = m_master.data();
    int32 middleWidth = std::max<int32>(1, w - 2 * cw);
    int32 middleHeight = std::max<int32>(1, h - 2 * ch);

    auto image = [&](BRect area, uint32* pixels, int32 width, int32 height) {
        if (width > 0 && height > 0)
            QxBitmapView::DrawImage(target, clip, area, pixels, width, height, w);
    };
    image(BRect(f.left, f.top, f.left + cw - 1, f.top + ch - 1), m, cw, ch);
    image(BRect(f.right - cw + 1, f.top, f.right, f.top + ch - 1), m + (w - cw), cw, ch);
    image(BRect(f.left, f.bottom - ch + 1, f.left + cw - 1, f.bottom), m + (h - ch) * w, cw, ch);
    image(BRect(f.right - cw + 1, f.bottom - ch + 1, f.right, f.bottom),
          m + (h - ch) * w + (w - cw), cw, ch);

    BRect top(f.left + cw, f.top, f.right - cw, f.top + ch - 1);
    BRect bottom(f.left + cw, f.bottom - ch + 1, f.right - cw, f.bottom);
    if (top.IsValid() && ch > 0) {
        QxBitmapView::HorizontalyTileImage(target, clip, top, m + cw, middleWidth, ch, w);
        QxBitmapView::HorizontalyTileImage(target, clip, bottom, m + (h - ch) * w + cw, middleWidth,
                                           ch, w);
    }
    BRect left(f.left, f.top + ch, f.left + cw - 1, f.bottom - ch);
    BRect right(f.right - cw + 1, f.top + ch, f.right, f.bottom - ch);
    if (left.IsValid() && cw > 0) {
        QxBitmapView::VerticalyTileImage(target, clip, left, m + ch * w, cw, middleHeight, w);
        QxBitmapView::VerticalyTileImage(target, clip, right, m + ch * w + (w - cw), cw,
                                         middleHeight, w);
    }
}

void QxDDBorder::SetIllumination(const illumination_t* illumination, const material_t* material)
{
    if (m_client == nullptr)
        return;
    m_client->SetIllumination(illumination, material, false);
    model_master();
    Invalidate();
}

void QxDDBorder::Illumination(illumination_t* illumination, material_t* material) const
{
    if (m_client != nullptr)
        m_client->Illumination(illumination, material);
}

uint32 QxDDBorder::LayerState() const
{
    return m_client != nullptr ? m_client->LayerState() : QX_CLAY_SURFACE_LAYER;
}

void QxDDBorder::SetLayerState(uint32 state)
{
    if (m_client == nullptr)
        return;
    m_client->SetLayerState(state);
    model_master();
    Invalidate();
}

void QxDDBorder::EnableLayer(uint32 bits)
{
    SetLayerState(LayerState() | bits);
}

void QxDDBorder::DisableLayer(uint32 bits)
{
    SetLayerState(LayerState() & ~bits);
}

void QxDDBorder::SetColor(QxColor color)
{
    m_color = color;
    BMessage* settings = Configuration();
    replace_int32(settings, "red", color.red);
    replace_int32(settings, "green", color.green);
    replace_int32(settings, "blue", color.blue);
    model_master();
    Invalidate();
}

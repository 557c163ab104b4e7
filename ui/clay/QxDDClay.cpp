#include "clay/QxDDClay.h"

#include <algorithm>
#include <cmath>

#include <Bitmap.h>
#include <Locker.h>
#include <Message.h>

#include "clay/IlluminationMessages.h"
#include "host/QxBitmapView.h"
#include "pixels/FastMath.h"

namespace {

// The deformation core's default lighting.
const illumination_t kDefaultIllumination = {1.0f, 0.0f, -0.5f, 1.118f, 1.118f, 1.118f,
                                             0.5f, 0.5f, 0.5f,  0.8f,   0.4f};
const material_t kDefaultMaterial = {1.0f, 1.0f, 0.5f, 50};

int32 image_extent(float extent)
{
    return extent >= 0 ? (int32)std::ceil(extent) + 1 : 1;
}

} // namespace

QxDDClay::QxDDClay(BRect frame, const char* name, int32 flags, BMessage* archive)
    : QxDirectDrawer(frame, name, flags | QX_KEEP_BACKING_CONTENTS),
      m_illumination(kDefaultIllumination), m_material(kDefaultMaterial)
{
    m_image_width = image_extent(frame.Width());
    m_image_height = image_extent(frame.Height());
    int32 w = m_image_width - 1;
    int32 h = m_image_height - 1;
    m_clay.assign((size_t)(w + 2) * (size_t)(h + 2), 0.0f);
    m_row_buffer.assign((size_t)8 * (size_t)(w + 4), 0.0f);
    m_diffuse.assign((size_t)m_image_width * (size_t)m_image_height, 0.0f);
    m_specular.assign(m_diffuse.size(), 0.0f);
    m_shadow_side = (int32)(std::sqrt((double)(w + 2) * (w + 2) + (double)(h + 2) * (h + 2)) + 5);
    m_shadow_map.assign((size_t)m_shadow_side * (size_t)m_shadow_side, 255);
    m_specular_table.assign(2048, 0.0f);
    m_specular_table_fixed.assign(1024, 0);
    // The light as normalised when it is set.
    SetIllumination(&kDefaultIllumination, nullptr, false);
    SpecularExponentChanged();
    light_whole_map();
    ClearClay(Frame());
    if (BackingBitmap() != nullptr)
        QxBitmapView::FillRectangleOnAlphaChannel(BackingBitmap(), BackingBitmap()->Bounds(), 0);
    if (archive != nullptr)
        Unarchive(archive);
}

QxDDClay::~QxDDClay()
{
    DeleteTickers();
    delete m_picture;
}

void QxDDClay::Unarchive(BMessage* archive)
{
    if (archive == nullptr)
        return;
    BAutolock guard(m_lock);
    m_color = QxColor{(uint8)archive->GetInt32("red", 0), (uint8)archive->GetInt32("green", 0),
                      (uint8)archive->GetInt32("blue", 0), 255};
    illumination_t illumination = m_illumination;
    material_t material = m_material;
    Unarchive_illumination_t(archive, &illumination, nullptr);
    Unarchive_material_t(archive, &material, nullptr);
    SetIllumination(&illumination, &material, false);
    SpecularExponentChanged();
    int32 layers;
    if (archive->FindInt32("layer_state", &layers) == B_OK)
        m_layer_state = (uint32)layers;
    bool filtering;
    if (archive->FindBool("specular_filtering", &filtering) == B_OK)
        m_specular_filtering = filtering;
    float cutoff;
    if (archive->FindFloat("cutoff", &cutoff) == B_OK)
        m_cutoff = cutoff;
}

void QxDDClay::SetIllumination(const illumination_t* il, const material_t* m, bool render)
{
    {
        BAutolock guard(m_lock);
        if (il != nullptr) {
            if (il->light_x != 0 || il->light_y != 0 || il->light_z != 0) {
                double length = std::sqrt((double)il->light_x * il->light_x +
                                          (double)il->light_y * il->light_y +
                                          (double)il->light_z * il->light_z);
                if (length > 0 && std::isfinite(length)) {
                    m_illumination.light_x = (float)(il->light_x / length);
                    m_illumination.light_y = (float)(il->light_y / length);
                    m_illumination.light_z = (float)(il->light_z / length);
                }
            }
            float illumination_t::*const positive[] = {
                &illumination_t::I_p_r,   &illumination_t::I_p_g, &illumination_t::I_p_b,
                &illumination_t::I_a_r,   &illumination_t::I_a_g, &illumination_t::I_a_b,
                &illumination_t::hardness};
            for (float illumination_t::*field : positive) {
                if (il->*field >= 0)
                    m_illumination.*field = il->*field;
            }
            if (il->shadow_intensity >= 0 && il->shadow_intensity <= 1)
                m_illumination.shadow_intensity = il->shadow_intensity;
        }
        if (m != nullptr) {
            if (m->k_a >= 0)
                m_material.k_a = m->k_a;
            if (m->k_d >= 0)
                m_material.k_d = m->k_d;
            if (m->k_s >= 0)
                m_material.k_s = m->k_s;
            if (m->exponent >= 0 && m->exponent != m_material.exponent) {
                m_material.exponent = m->exponent;
                SpecularExponentChanged();
            }
        }
    }
    if (render) {
        Render(Frame());
        Invalidate();
    }
}

void QxDDClay::Illumination(illumination_t* illumination, material_t* material) const
{
    BAutolock guard(m_lock);
    if (illumination != nullptr)
        *illumination = m_illumination;
    if (material != nullptr)
        *material = m_material;
}

// Entry i is (i / 2047)^exponent, the power by repeated squaring; the fixed
// table holds the even entries times 1024.
void QxDDClay::SpecularExponentChanged()
{
    BAutolock guard(m_lock);
    m_specular_table[0] = 0;
    m_specular_table_fixed[0] = 0;
    for (int32 i = 1; i < 2048; i++) {
        float base = (float)i * 0.0004885198f;
        float power = 1;
        for (int32 n = m_material.exponent; n > 0; n >>= 1) {
            if (n & 1)
                power *= base;
            base *= base;
        }
        m_specular_table[i] = power;
        if ((i & 1) == 0)
            m_specular_table_fixed[i / 2] = (int32)(power * 1024);
    }
}

void QxDDClay::SetSpecularFilter(bool on, float cutoff)
{
    BAutolock guard(m_lock);
    m_specular_filtering = on;
    m_cutoff = cutoff;
}

void QxDDClay::SetColor(QxColor color)
{
    BAutolock guard(m_lock);
    m_color = color;
}

void QxDDClay::SetLayerState(uint32 state)
{
    BAutolock guard(m_lock);
    m_layer_state = state;
}

void QxDDClay::EnableLayer(uint32 bits)
{
    BAutolock guard(m_lock);
    m_layer_state |= bits;
}

void QxDDClay::DisableLayer(uint32 bits)
{
    BAutolock guard(m_lock);
    m_layer_state &= ~bits;
}

void QxDDClay::SetPicture(BPoint where, BBitmap* picture)
{
    BAutolock guard(m_lock);
    delete m_picture;
    m_picture = picture;
    m_picture_rect = picture != nullptr ? picture->Bounds().OffsetToCopy(where) : BRect();
}

BRect QxDDClay::ClayBounds() const
{
    BRect frame = Frame();
    return BRect(frame.left - 0.5f, frame.top - 0.5f, frame.left + m_image_width - 0.5f,
                 frame.top + m_image_height - 0.5f);
}

BRect QxDDClay::RoundToClay(BRect r) const
{
    return BRect(std::floor(r.left + 0.5f) - 0.5f, std::floor(r.top + 0.5f) - 0.5f,
                 std::ceil(r.right + 0.5f) - 0.5f, std::ceil(r.bottom + 0.5f) - 0.5f);
}

BRect QxDDClay::ClipToClay(BRect r) const
{
    return RoundToClay(r) & ClayBounds();
}

BRect QxDDClay::ClipToImage(BRect r) const
{
    return r & Frame();
}

void QxDDClay::GetClayPointerAndStep(BRect r, float** point, int32* step)
{
    BRect frame = Frame();
    int32 column = (int32)(r.left - (frame.left - 0.5f));
    int32 row = (int32)(r.top - (frame.top - 0.5f));
    int32 w = m_image_width - 1;
    if (point != nullptr)
        *point = m_clay.data() + (size_t)(w + 2) * row + column;
    if (step != nullptr)
        *step = w - (int32)(r.right - r.left) + 1;
}

void QxDDClay::ClearClay(BRect r)
{
    BRect clip = ClipToClay(r);
    if (!clip.IsValid())
        return;
    float* point;
    int32 step;
    GetClayPointerAndStep(clip, &point, &step);
    int32 columns = (int32)(clip.right - clip.left) + 1;
    int32 rows = (int32)(clip.bottom - clip.top) + 1;
    for (int32 y = 0; y < rows; y++, point += step) {
        for (int32 x = 0; x < columns; x++)
            *point++ = 0;
    }
}

void QxDDClay::PressOutHemisphere(BPoint centre, float radius, float scale)
{
    if (!(radius > 0))
        return;
    BRect clip = ClipToClay(
        BRect(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius));
    if (!clip.IsValid())
        return;
    const float* rootTable = FM_GET_ROOT_TABLE();
    float* point;
    int32 step;
    GetClayPointerAndStep(clip, &point, &step);
    int32 columns = (int32)(clip.right - clip.left) + 1;
    int32 rows = (int32)(clip.bottom - clip.top) + 1;
    float radius2 = radius * radius;
    for (int32 y = 0; y < rows; y++, point += step) {
        float dy = clip.top + y - centre.y;
        for (int32 x = 0; x < columns; x++, point++) {
            float dx = clip.left + x - centre.x;
            float d2 = dx * dx + dy * dy;
            if (d2 > radius2)
                continue;
            float height = scale * tsqrt(rootTable, radius2 - d2);
            *point = std::max(*point, height);
        }
    }
}

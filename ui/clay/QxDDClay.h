#pragma once

// A drawer with a modelled look: it owns a small height field (its clay) the
// size of its frame, lights it with a Phong model (directional and ambient
// light, specular highlights, soft shadows from a light that falls at an
// angle) and paints the result in its colour or in a picture placed in it.
//
// Geometry: with W = ceil(frame width) and H = ceil(frame height) the frame
// covers (W + 1) x (H + 1) pixels; the clay is (W + 2) x (H + 2) heights at
// the pixel corners, at frame.left - 0.5, frame.left + 0.5, ... (and in y).
// The buffers keep the size of the frame at construction; a later larger
// frame is lit and painted only as far as they reach. Heights grow toward
// the viewer.
//
// Rendering works in two stages: Render computes per-pixel coefficients of
// the layers that are on (surface: diffuse and specular factors; shadow: a
// shadow map on a grid turned towards the light), DirectDraw applies them to
// the colour or picture in 10-bit fixed point.
//
// Threads: Render, DirectDraw and the setters of the lighting, colour,
// picture and layers hold the drawer's lock, so a widget may re-render from
// the thread that changed its clay while the window thread paints (painting
// then waits for the render to finish). Callers change the clay itself
// (GetClay) from one thread at a time and call Render afterwards. The lock is
// never held while waiting for the host window.
//
// Before the first Render the lighting is the deformation core's default
// (light (1, 0, -0.5) normalised, point 1.118, ambient 0.5, hardness 0.8,
// shadow 0.4; k_a 1, k_d 1, k_s 0.5, exponent 50); the shadow map is fully
// lit until the shadow layer has been computed.

#include <vector>

#include <Locker.h>

#include "clay/Illumination.h"
#include "color/QxColor.h"
#include "host/QxDirectDrawer.h"

class BBitmap;

// Layer bits of SetLayerState.
enum : uint32
{
    QX_CLAY_SHADOW_LAYER = 2,
    QX_CLAY_SURFACE_LAYER = 4,
};

class QxDDClay : public QxDirectDrawer
{
public:
    // Drawer flags get QX_KEEP_BACKING_CONTENTS; a backing bitmap starts
    // fully transparent (a derived drawer shapes its alpha). The archive, when
    // given, is read with Unarchive.
    QxDDClay(BRect frame, const char* name, int32 flags, BMessage* archive = nullptr);
    ~QxDDClay() override;

    void DirectDraw(BRect update, BBitmap* target) override;

    // "red", "green", "blue" (int32, 0 when missing); the illumination and
    // material keys without prefix over the current values; "layer_state"
    // (int32), "specular_filtering" (bool) and "cutoff" (float) when present.
    void Unarchive(BMessage* archive);

    // Takes a non-zero light direction (normalised), intensities and
    // hardness >= 0, a shadow intensity in [0, 1]; k_a, k_d, k_s >= 0 and an
    // exponent >= 0. Anything else keeps the current value. With render, the
    // whole frame is rendered again and invalidated.
    void SetIllumination(const illumination_t* illumination, const material_t* material,
                         bool render);
    void Illumination(illumination_t* illumination, material_t* material) const;
    void SpecularExponentChanged();

    void SetSpecularFilter(bool on, float cutoff);
    QxColor Color() const { return m_color; }
    void SetColor(QxColor color);
    uint32 LayerState() const { return m_layer_state; }
    void SetLayerState(uint32 state);
    void EnableLayer(uint32 bits);
    void DisableLayer(uint32 bits);
    float* GetClay() { return m_clay.data(); }
    // Takes ownership; its top-left corner lies at where, relative to the
    // frame's top-left.
    void SetPicture(BPoint where, BBitmap* picture);

    BRect ClayBounds() const;
    int32 ClayIntegerWidth() const { return m_image_width + 1; }
    int32 ClayIntegerHeight() const { return m_image_height + 1; }
    int32 ImageIntegerWidth() const { return m_image_width; }
    int32 ImageIntegerHeight() const { return m_image_height; }
    BRect RoundToClay(BRect r) const;
    BRect ClipToClay(BRect r) const;
    BRect ClipToImage(BRect r) const;
    // The clay point at (r.left, r.top) (r clipped to the clay first by the
    // caller) and the points to skip from the end of one row of r to the
    // start of the next.
    void GetClayPointerAndStep(BRect r, float** point, int32* step);
    void ClearClay(BRect r);
    // Raises the clay to a dome of the radius at centre (host coordinates),
    // scaled in height; the clay beyond the dome is unchanged.
    void PressOutHemisphere(BPoint centre, float radius, float scale);

    // Recomputes the coefficients of the layers that are on over r; answers
    // the rectangle recomputed (invalid when no layer is on).
    BRect Render(BRect r);

    // Removes isolated specular spikes over r (host coordinates); Render runs
    // it after the surface when the specular filter is on.
    void FilterSpecularCoefficients(BRect r);

    // The coefficients, (W + 1) x (H + 1) each, row after row; the shadow
    // map with its grid. For derived drawers and tests; used with the lock.
    float* DiffuseCoefficients() { return m_diffuse.data(); }
    float* SpecularCoefficients() { return m_specular.data(); }
    const uint8* ShadowMap() const { return m_shadow_map.data(); }
    int32 ShadowColumns() const { return m_shadow_columns; }
    int32 ShadowRows() const { return m_shadow_rows; }
    const float* SpecularTable() const { return m_specular_table.data(); }
    const int32* SpecularTableFixed() const { return m_specular_table_fixed.data(); }
    BLocker* Locker() const { return &m_lock; }

private:
    struct Span
    {
        int32 left, top, right, bottom; // image pixels, inclusive
    };

    bool frame_span(BRect r, Span* span) const;
    void compute_surface(const Span& span);
    void filter_specular(const Span& span);
    void compute_shadow_map();
    void light_whole_map();
    float clay_height_at(float x, float y) const;
    uint32 shadow_factor(int32 i, int32 j) const;

    QxColor m_color = {0, 0, 0, 255};
    BBitmap* m_picture = nullptr;
    BRect m_picture_rect;
    std::vector<float> m_clay;
    std::vector<float> m_row_buffer;
    std::vector<float> m_diffuse;
    std::vector<float> m_specular;
    std::vector<uint8> m_shadow_map;
    float m_shadow_origin_u = 0;
    float m_shadow_origin_v = 0;
    float m_shadow_cos = 1;
    float m_shadow_sin = 0;
    int32 m_shadow_rows = 0;
    int32 m_shadow_columns = 0;
    int32 m_shadow_side = 0;
    uint32 m_layer_state = QX_CLAY_SURFACE_LAYER;
    illumination_t m_illumination;
    material_t m_material;
    std::vector<float> m_specular_table;
    std::vector<int32> m_specular_table_fixed;
    bool m_specular_filtering = false;
    float m_cutoff = 0;
    mutable BLocker m_lock{"clay"};

    // Pixels of the image (W + 1, H + 1): the buffers' size.
    int32 m_image_width;
    int32 m_image_height;
};

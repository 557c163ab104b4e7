#pragma once

#include <Locker.h>
#include <clay/QxDDClay.h>

class LightAndMagicColorSetter;
class Matter;
class QxDDClayKnob;
class TovoDocument;

// The illumination probe: a small lit hemisphere that previews the lighting
// being edited. The knobs of the illumination editor point straight at the
// probe's own lighting records (EX() ... SHI()) and tell it of every change
// (MessageArrived: 0 re-render, 2 new exponent and re-render, 1 and 3 the
// drag ended: Apply). Apply gives the values to the document's matter and
// re-renders the whole image. A click cycles the shown layers: shadows (2),
// shading (4), both (6); in shadows only the crater carved into the
// hemisphere shows a shadow falling into it, and the knobs that do not act
// on that layer are disabled.
//
// Threads and locks: presses and knob messages arrive on the host's
// mouse-down threads without the window lock. A press holds the probe's own
// lock while it changes the layers (two quick clicks run one after the
// other). Apply takes the document's lock and then the window's; called on
// the window's thread (which holds the window lock, where the document lock
// may not be waited for) it takes the document lock only when it is free at
// once. The window's thread may call the rest with the window locked.
//
// Ownership: the document, the knobs and the colour setter are borrowed
// (the host view owns the drawers; the document outlives the window's
// drawers).
class LightAndMagicIlluminationProbe : public QxDDClay
{
public:
    // A disk of radius around centre (host coordinates): the frame is the
    // disk's box grown by one pixel, and only the disk is visible and takes
    // presses. Flags: mouse down, help text, backing bitmap, will draw.
    LightAndMagicIlluminationProbe(BPoint centre, float radius, const char* name);
    ~LightAndMagicIlluminationProbe() override;

    // The primary button cycles the layers 2 -> 4 -> 6 -> 2.
    void MouseDown(BPoint where, int32 buttons, int32 clicks, int32 modifiers) override;
    void MessageArrived(BMessage* message) override;

    // Presses out the hemisphere again (with its crater when the shadow layer
    // is on), enables the knobs of the layers shown and disables the others,
    // renders the probe and applies the values to the matter. A negative
    // state keeps the layers and only redraws (nothing is applied).
    void ChangeLayerState(int32 state);
    // Carves the hemisphere: cells within b of c drop to 0, cells between b
    // and a are lowered along half a cosine period, cells beyond a stay.
    // h does not change the result.
    void ResetSinusoid(BPoint c, float a, float b, float h);
    // Sets the matter's layers to the probe's and gives it the probe's
    // lighting (its light direction unchanged), renders the whole image and
    // invalidates the drawer "bitmapview".
    void Apply();
    // The disk's centre, host coordinates.
    BPoint Centre() const;
    float Radius() const { return m_radius; }
    // The probe's records went to its clay: re-render it.
    void IlluminationChanged();

    // Hides QxDDClay's: the clay takes the valid values (as there), and the
    // probe's own records, which the knobs edit, follow.
    void SetIllumination(const illumination_t* illumination, const material_t* material,
                         bool render);
    // What the editor window does when the document changed: the probe shows
    // the matter's layers (masked with 6) and takes its lighting, keeping its
    // own light direction.
    void RefreshFromMatter(Matter* matter);

    void SetDocument(TovoDocument* document) { m_document = document; }
    // In this order: the k_d, k_a, k_s, exponent, hardness and
    // shadow_intensity knobs, the red, green and blue knobs, and the colour
    // setter; any may be null.
    void SetControls(QxDDClayKnob* kd, QxDDClayKnob* ka, QxDDClayKnob* ks, QxDDClayKnob* exponent,
                     QxDDClayKnob* hardness, QxDDClayKnob* shadow, QxDDClayKnob* red,
                     QxDDClayKnob* green, QxDDClayKnob* blue,
                     LightAndMagicColorSetter* colorSetter);
    BLocker* ProbeLock() { return &m_probe_lock; }

    // The values the knobs edit.
    int32* EX() { return &m_material.exponent; }
    float* KS() { return &m_material.k_s; }
    float* KA() { return &m_material.k_a; }
    float* KD() { return &m_material.k_d; }
    float* IPR() { return &m_illumination.I_p_r; }
    float* IPG() { return &m_illumination.I_p_g; }
    float* IPB() { return &m_illumination.I_p_b; }
    float* IAR() { return &m_illumination.I_a_r; }
    float* IAG() { return &m_illumination.I_a_g; }
    float* IAB() { return &m_illumination.I_a_b; }
    float* HAR() { return &m_illumination.hardness; }
    float* SHI() { return &m_illumination.shadow_intensity; }

private:
    enum
    {
        kKd,
        kKa,
        kKs,
        kExponent,
        kHardness,
        kShadow,
        kRed,
        kGreen,
        kBlue,
        kKnobCount
    };

    void enable_controls(uint32 state);

    illumination_t m_illumination;
    material_t m_material;
    BPoint m_centre_offset;
    float m_radius;
    QxDDClayKnob* m_knobs[kKnobCount] = {};
    LightAndMagicColorSetter* m_color_setter = nullptr;
    TovoDocument* m_document = nullptr;
    BLocker m_probe_lock{"illumination probe"};
};

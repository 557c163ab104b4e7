/*
 * Keeps a second copy of the lighting records beside the clay's own, so that knobs can write into
 * it directly and a change is taken up when a message arrives. Message 0 carries the copy to the
 * small clay as a preview; Apply carries it on to the document's matter and the whole image. A
 * click goes through ChangeLayerState, which rebuilds the hemisphere, redraws it and then applies.
 * SetIllumination and RefreshFromMatter run the other way, from given or document values back into
 * the copy.
 */
#include "light/LightAndMagicIlluminationProbe.h"

#include <cmath>

#include <Application.h>
#include <Bitmap.h>
#include <Cursor.h>
#include <InterfaceDefs.h>
#include <Matter.h>
#include <Window.h>
#include <clay/QxDDClayKnob.h>
#include <host/QxBitmapView.h>
#include <pixels/FastMath.h>

#include "document/TovoDocument.h"
#include "light/LightAndMagicColorSetter.h"

namespace {

const int32 kProbeFlags =
    QX_WANTS_MOUSE_DOWN | QX_HAS_HELP_TEXT | QX_USE_BACKING_BITMAP | QX_WILL_DRAW;
// Apply looks the canvas up by this name, so it must match the name that drawer was given.
const char* const kCanvasName = "bitmapview";
// The hemisphere's height, and where the crater lies from its centre.
const float kHemisphereHeight = 0.9f;
const BPoint kCraterOffset(12, 12);

// Leaves one pixel around the disk: centre 50, 50 and radius 20 give 29 to 71, and the
// constructor's offset of radius + 1 leads back from 29 to 50.
BRect disk_frame(BPoint centre, float radius)
{
    return BRect(centre.x - radius - 1, centre.y - radius - 1, centre.x + radius + 1,
                 centre.y + radius + 1);
}

void set_busy_cursor()
{
    if (be_app == nullptr)
        return;
    BCursor busy(B_CURSOR_ID_PROGRESS);
    be_app->SetCursor(&busy);
}

void set_hand_cursor()
{
    if (be_app != nullptr)
        be_app->SetCursor(B_HAND_CURSOR);
}

// State 6, and anything else outside the cycle such as 0, starts again at 2.
uint32 next_state(uint32 state)
{
    switch (state) {
    case 2:
        return 4;
    case 4:
        return 6;
    default:
        return 2;
    }
}

} // namespace

LightAndMagicIlluminationProbe::LightAndMagicIlluminationProbe(BPoint centre, float radius,
                                                               const char* name)
    : QxDDClay(disk_frame(centre, radius), name, kProbeFlags),
      m_centre_offset(radius + 1, radius + 1), m_radius(radius)
{
    Illumination(&m_illumination, &m_material);
    if (BackingBitmap() != nullptr)
        QxBitmapView::StrokeAntialiasedDiskOnAlphaChannel(
            BackingBitmap(), BackingBitmap()->Bounds(), m_centre_offset, radius);
}

LightAndMagicIlluminationProbe::~LightAndMagicIlluminationProbe()
{
    DeleteTickers();
}

BPoint LightAndMagicIlluminationProbe::Centre() const
{
    return Frame().LeftTop() + m_centre_offset;
}

void LightAndMagicIlluminationProbe::SetControls(QxDDClayKnob* kd, QxDDClayKnob* ka,
                                                 QxDDClayKnob* ks, QxDDClayKnob* exponent,
                                                 QxDDClayKnob* hardness, QxDDClayKnob* shadow,
                                                 QxDDClayKnob* red, QxDDClayKnob* green,
                                                 QxDDClayKnob* blue,
                                                 LightAndMagicColorSetter* colorSetter)
{
    // The order must match the private enum, since enable_controls picks hardness and shadow by
    // index.
    QxDDClayKnob* knobs[kKnobCount] = {kd, ka, ks, exponent, hardness, shadow, red, green, blue};
    for (int32 i = 0; i < kKnobCount; i++)
        m_knobs[i] = knobs[i];
    m_color_setter = colorSetter;
}

void LightAndMagicIlluminationProbe::SetIllumination(const illumination_t* illumination,
                                                     const material_t* material, bool render)
{
    QxDDClay::SetIllumination(illumination, material, render);
    Illumination(&m_illumination, &m_material);
}

void LightAndMagicIlluminationProbe::RefreshFromMatter(Matter* matter)
{
    if (matter == nullptr)
        return;
    illumination_t illumination;
    material_t material;
    matter->Illumination(&illumination, &material);
    // The layers are set first because the SetIllumination call below already renders with them.
    SetLayerState(matter->LayerState() & 6);
    illumination.light_x = illumination.light_y = illumination.light_z = 0;
    SetIllumination(&illumination, &material, true);
}

void LightAndMagicIlluminationProbe::IlluminationChanged()
{
    illumination_t illumination = m_illumination;
    material_t material = m_material;
    // The base version is called because the probe's own would read the clay's values back over
    // the records being edited.
    QxDDClay::SetIllumination(&illumination, &material, true);
}

void LightAndMagicIlluminationProbe::MouseDown(BPoint, int32 buttons, int32, int32)
{
    if (!(buttons & B_PRIMARY_MOUSE_BUTTON))
        return;
    // LayerState is read under the lock, so a second quick click sees the first one's result and
    // moves from 4 to 6 instead of choosing 4 again.
    BAutolock lock(m_probe_lock);
    ChangeLayerState((int32)next_state(LayerState()));
}

void LightAndMagicIlluminationProbe::MessageArrived(BMessage* message)
{
    switch (message->what) {
    case 0:
        IlluminationChanged();
        break;
    case 2:
        SpecularExponentChanged();
        IlluminationChanged();
        break;
    case 1:
    case 3:
        Apply();
        break;
    default:
        break;
    }
}

void LightAndMagicIlluminationProbe::ChangeLayerState(int32 state)
{
    uint32 shown = state < 0 ? LayerState() : (uint32)state;
    if (state >= 0)
        SetLayerState(shown);
    BPoint centre = Centre();
    // The clay is rebuilt from nothing each time, because ResetSinusoid scales the cells in place
    // and would deepen an existing crater.
    ClearClay(Frame());
    PressOutHemisphere(centre, m_radius, kHemisphereHeight);
    // For a radius of 40 the crater is flat out to 16 and ends at 36 from its own centre.
    if (shown & QX_CLAY_SHADOW_LAYER)
        ResetSinusoid(centre + kCraterOffset, 0.9f * m_radius, m_radius / 2.5f, 1);
    if (state >= 0)
        enable_controls(shown);
    QxBitmapView* view = Parent();
    if (view != nullptr)
        view->UpdateIfNeeded();
    Render(Frame());
    Invalidate();
    if (state < 0)
        return;
    set_busy_cursor();
    Apply();
    set_hand_cursor();
}

// The surface knobs (material and colours) act on the shading, hardness and
// shadow intensity on the shadows.
void LightAndMagicIlluminationProbe::enable_controls(uint32 state)
{
    bool surface = (state & QX_CLAY_SURFACE_LAYER) != 0;
    bool shadow = (state & QX_CLAY_SHADOW_LAYER) != 0;
    for (int32 i = 0; i < kKnobCount; i++) {
        if (m_knobs[i] == nullptr)
            continue;
        // In state 2 only hardness and shadow stay on, in state 4 only the other seven, in state 6
        // all nine.
        bool on = (i == kHardness || i == kShadow) ? shadow : surface;
        if (on)
            m_knobs[i]->Enable(true);
        else
            m_knobs[i]->Disable(true);
    }
    if (m_color_setter != nullptr) {
        if (surface)
            m_color_setter->Enable();
        else
            m_color_setter->Disable();
    }
}

// Scales a sloping cell by (1 - cos(pi * t)) / 2, where t runs from 0 at b to 1 at a, so the slope
// meets the flat floor and the untouched clay without a step. With a = 36 and b = 16, a cell at
// distance 26 keeps half its height and one at 21 about 0.15 of it. c must be in the coordinates
// of ClayBounds.
void LightAndMagicIlluminationProbe::ResetSinusoid(BPoint c, float a, float b, float)
{
    if (a <= b)
        return;
    const float* roots = FM_GET_ROOT_TABLE();
    BRect clay = ClayBounds();
    int32 width = ClayIntegerWidth();
    int32 height = ClayIntegerHeight();
    float* cell = GetClay();
    for (int32 j = 0; j < height; j++) {
        float dy = clay.top + (float)j - c.y;
        // cell advances in the loop header, so the continue below cannot leave it behind.
        for (int32 i = 0; i < width; i++, cell++) {
            float dx = clay.left + (float)i - c.x;
            float d = tsqrt(roots, dx * dx + dy * dy);
            if (d > a)
                continue;
            if (d <= b)
                *cell = 0;
            else
                *cell *= (1 - std::cos((float)M_PI * (d - b) / (a - b))) / 2;
        }
    }
}

void LightAndMagicIlluminationProbe::Apply()
{
    if (m_document == nullptr)
        return;
    QxBitmapView* view = Parent();
    BWindow* window = view != nullptr ? view->Window() : nullptr;
    BLocker* documentLock = m_document->DocumentLock();
    // Document lock before window lock; the window's own thread already holds
    // the window lock and must not wait for the document.
    bool onWindowThread = window != nullptr && window->IsLocked();
    // A timeout of 0 only tries the lock, which avoids a deadlock with a thread that holds the
    // document and waits for the window.
    bool documentLocked =
        onWindowThread ? documentLock->LockWithTimeout(0) == B_OK : documentLock->Lock();
    if (view != nullptr && !view->Lock()) {
        if (documentLocked)
            documentLock->Unlock();
        return;
    }
    Matter* matter = m_document->GetMatter();
    // One step of the history per change; without the document's lock the
    // change is folded into the next step instead.
    if (documentLocked)
        m_document->UndoAction("Light");
    if (matter != nullptr && matter->InitStatus() == 0) {
        // The records the knobs edit.
        illumination_t illumination = m_illumination;
        material_t material = m_material;
        // The probe switches the clay's layers only; the rubber stays shown.
        matter->SetLayerState((matter->LayerState() & MATTER_LAYER_RUBBER) |
                              (LayerState() & (MATTER_LAYER_SHADOW | MATTER_LAYER_SURFACE)));
        // A zero direction keeps the matter's light, which the canvas sets.
        illumination.light_x = illumination.light_y = illumination.light_z = 0;
        matter->SetIllumination(&illumination, &material, false);
        matter->RenderClay(matter->ImageBounds());
        QxDirectDrawer* canvas = view != nullptr ? view->FindDirectDrawer(kCanvasName) : nullptr;
        if (canvas != nullptr)
            canvas->Invalidate();
    }
    // Closes the history step only if one was opened above, and before the locks are released.
    if (documentLocked)
        m_document->EndUndoAction();
    if (view != nullptr)
        view->Unlock();
    if (documentLocked)
        documentLock->Unlock();
}

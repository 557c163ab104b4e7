// A window of direct drawers to look at and try by hand: a background that
// follows the window, a card with a soft drop shadow, a lit clay panel with
// shadows, three clay knobs and labels that show what the knobs hold.
// Drag a knob up or down to change its value; the panel's light follows the
// knobs. Closing the window ends the program.

#include <cstdio>
#include <cstring>

#include <Application.h>
#include <Bitmap.h>
#include <Font.h>
#include <Message.h>
#include <Window.h>

#include "clay/IlluminationMessages.h"
#include "clay/QxDDClay.h"
#include "clay/QxDDClayKnob.h"
#include "host/QxBitmapView.h"
#include "host/QxDirectDrawer.h"
#include "widgets/QxDDString.h"

namespace {

// Fills its frame with one colour.
class Plate : public QxDirectDrawer
{
public:
    // The plate hands its colour to the base class unchanged and sets QX_WILL_DRAW, since
    // composing skips a drawer without that flag.
    Plate(BRect frame, const char* name, QxColor color)
        : QxDirectDrawer(frame, name, QX_WILL_DRAW), m_color(color)
    {
    }
    void DirectDraw(BRect update, BBitmap* target) override
    {
        // The update area may be larger than the plate, so the fill is limited to what both have
        // in common.
        QxBitmapView::FillRectangle(target, update & Frame(), m_color, B_OP_COPY);
    }

private:
    QxColor m_color;
};

// A line of text rendered once into a bitmap and laid over what is below.
class Label : public QxDirectDrawer
{
public:
    // The frame starts as a single point because the size is unknown until the text is rendered;
    // SetText then gives it the picture's size. The font is kept as a bare pointer and used again
    // by each SetText, so it must outlive the label.
    Label(BPoint where, const char* name, const char* text, const BFont* font)
        : QxDirectDrawer(BRect(where, where), name, QX_WILL_DRAW), m_font(font)
    {
        SetText(text);
    }
    ~Label() override { delete m_picture; }

    void SetText(const char* text)
    {
        // The label owns its picture, so the old one goes before the new one is made. DirectDraw
        // reads the same pointer, so once the label is on show this must run with the window
        // locked.
        delete m_picture;
        m_picture = QxBitmapView::RenderString(text, nullptr, m_font, {40, 40, 40, 255});
        BRect frame = Frame();
        // The picture's bounds are moved to the label's present top left corner: a new text
        // changes the width and height but not the place.
        SetFrame(m_picture->Bounds().OffsetToCopy(frame.LeftTop()), true);
    }
    void DirectDraw(BRect update, BBitmap* target) override
    {
        QxBitmapView::OverlayBitmap(target, update, m_picture, Frame().LeftTop(), BPoint(0, 0),
                                    B_OP_COPY);
    }

private:
    const BFont* m_font;
    BBitmap* m_picture = nullptr;
};

// The panel the knobs light: k_d, k_s and the exponent.
class LitPanel : public QxDDClay
{
public:
    explicit LitPanel(BRect frame) : QxDDClay(frame, "panel", QX_WILL_DRAW)
    {
        SetColor({200, 180, 160, 255});
        SetLayerState(QX_CLAY_SHADOW_LAYER | QX_CLAY_SURFACE_LAYER);
        // The centres are in the coordinates of the panel's frame, hence the added left and top.
        // For k = 4 the bump lies at 133, 65 from the panel's corner with a size of 24, for k = 0
        // at 25, 40 with 16.
        for (int32 k = 0; k < 5; k++)
            PressOutHemisphere(BPoint(frame.left + 25 + 27 * k, frame.top + 40 + 25 * (k % 3)),
                               16 + 2 * k, 0.7f);
        PressOutHemisphere(BPoint(frame.left + 80, frame.top + 110), 22, 0.4f);
        Relight();
    }

    // The message itself is not read. The knobs were given the addresses of diffuse, specular and
    // exponent, so the fields are the source of the new values.
    void MessageArrived(BMessage*) override
    {
        // On the knob's thread: the window is locked around the new light.
        QxBitmapView* view = Parent();
        // Without a parent view, or when its lock can't be had, the update is dropped; nothing was
        // locked, so there is nothing to unlock on this path.
        if (view == nullptr || !view->Lock())
            return;
        // The new light is rendered before the panel is invalidated, so the redraw finds the
        // finished picture. The readout is also changed under this lock because SetText deletes
        // the bitmap that drawing uses.
        Relight();
        Invalidate();
        char text[96];
        std::snprintf(text, sizeof text, "k_d %.2f   k_s %.2f   exponent %d", diffuse, specular,
                      (int)exponent);
        if (readout != nullptr)
            readout->SetText(text);
        view->Unlock();
    }

    void Relight()
    {
        illumination_t il = {0.6f,  0.5f,  -0.62f, 1.1f, 1.1f, 1.1f,
                             0.45f, 0.45f, 0.45f,  6.0f, 0.45f};
        // Only the material changes between calls; the illumination above is the same each time.
        material_t m = {1.0f, diffuse, specular, exponent};
        SetIllumination(&il, &m, false);
        Render(Frame());
    }

    // These start values are also what the first Relight in the constructor uses. The knobs keep
    // pointers to them, so the panel must live as long as the knobs do.
    float diffuse = 0.9f;
    float specular = 0.6f;
    int32 exponent = 30;
    // Stays null until the window sets it, which MessageArrived checks for; the panel does not own
    // the label.
    Label* readout = nullptr;
};

QxDDClayKnob* make_knob(BPoint centre, QxColor color, uint32 type, float sensitivity, float upper,
                        const char* prefix)
{
    BMessage style;
    style.AddString("info_prefix", prefix);
    illumination_t il = {0.6f, 0.5f, -0.62f, 1.1f, 1.1f, 1.1f, 0.5f, 0.5f, 0.5f, 4.0f, 0.5f};
    material_t m = {1.0f, 0.9f, 0.7f, 40};
    Archive_illumination_t(&style, &il, "enabled_");
    Archive_material_t(&style, &m, "enabled_");
    style.AddInt32("enabled_red", color.red);
    style.AddInt32("enabled_green", color.green);
    style.AddInt32("enabled_blue", color.blue);
    style.AddInt32("value_type", (int32)type);
    style.AddFloat("sensitivity", sensitivity);
    // The value type decides which field carries the limit: 1 goes out as a float for the two
    // coefficients, 120 as an integer for the exponent.
    if (type == QX_KNOB_FLOAT_VALUE)
        style.AddFloat("f_upper_limit", upper);
    else
        style.AddInt32("i_upper_limit", (int32)upper);
    return new QxDDClayKnob(centre, 18, "knob", QX_WANTS_MOUSE_DOWN, &style);
}

class DemoWindow : public BWindow
{
public:
    DemoWindow() : BWindow(BRect(120, 120, 599, 419), "Direct drawers", B_TITLED_WINDOW, 0)
    {
        QxBitmapView* view = new QxBitmapView(Bounds(), "mainview", B_FOLLOW_ALL, B_WILL_DRAW);
        Plate* background = new Plate(Bounds(), "background", {214, 216, 222, 255});
        // With fraction 1 and offset 0 the edge lies on the window's far edge, so the plate grows
        // and shrinks with it.
        background->SetEdgeRelative(QX_RIGHT_EDGE, QX_WINDOW_RELATIVE, 1, 0, 0);
        background->SetEdgeRelative(QX_BOTTOM_EDGE, QX_WINDOW_RELATIVE, 1, 0, 0);
        view->AddDirectDrawer(background);

        Plate* card = new Plate(BRect(20, 20, 229, 179), "card", {250, 250, 248, 255});
        card->SetShadow(10, 0.85f, 0);
        view->AddDirectDrawer(card);
        view->AddDirectDrawer(new Label(BPoint(32, 28), "title", "Clay knobs", be_bold_font));

        LitPanel* panel = new LitPanel(BRect(260, 20, 419, 159));
        panel->SetShadow(8, 0.8f, 0);
        view->AddDirectDrawer(panel);

        const char* names[] = {"k_d", "k_s", "exponent"};
        const char* prefixes[] = {"Diffuse: ", "Specular: ", "Exponent: "};
        const char* helps[] = {"Diffuse reflection coefficient", "Specular reflection coefficient",
                               "Specularity"};
        // Both strings are made before the knobs and the help mode that refer to them, but join
        // the view last.
        QxDDString* info =
            new QxDDString(BPoint(260, 170), "info", "", nullptr, be_bold_font, QXCOLOR_BLACK);
        QxDDString* help =
            new QxDDString(BPoint(260, 190), "help", "", nullptr, nullptr, {60, 60, 120, 255});
        view->SetHelpMode(QX_HELP_IN_VIEW, 0, help);
        QxColor colors[] = {{210, 60, 50, 255}, {60, 170, 80, 255}, {60, 90, 210, 255}};
        for (int32 k = 0; k < 3; k++) {
            // The centres fall at x = 60, 125 and 190, all within the card, which spans 20 to 229.
            BPoint centre(60 + 65 * k, 100);
            QxDDClayKnob* knob =
                make_knob(centre, colors[k], k == 2 ? QX_KNOB_INT32_VALUE : QX_KNOB_FLOAT_VALUE,
                          k == 2 ? 0.25f : 0.005f, k == 2 ? 120 : 1, prefixes[k]);
            knob->SetInfoString(info);
            knob->SetHelpText(helps[k]);
            // The kind of pointer must match the value type given to make_knob: float for the
            // first two, int32 for the third.
            if (k == 0)
                knob->SetValuePointerFloat(&panel->diffuse);
            else if (k == 1)
                knob->SetValuePointerFloat(&panel->specular);
            else
                knob->SetValuePointerInt32(&panel->exponent);
            knob->SetTargetSetable(panel);
            view->AddDirectDrawer(knob);
            view->AddDirectDrawer(
                new Label(BPoint(centre.x - 18, 128), names[k], names[k], be_plain_font));
        }
        Label* readout =
            new Label(BPoint(20, 200), "readout", "Drag a knob up or down", be_plain_font);
        // The top edge is set three text lines above the window's bottom; with 15 pixel lines in a
        // view from 0 to 299 that is 299 - 45 = 254. There is no bottom rule, so the label keeps
        // its height.
        readout->SetEdgeRelative(QX_TOP_EDGE, QX_WINDOW_RELATIVE, 1, -3, 1);
        panel->readout = readout;
        view->AddDirectDrawer(readout);
        view->AddDirectDrawer(info);
        view->AddDirectDrawer(help);
        // The view joins the window once all its drawers are in place.
        AddChild(view);
    }

    bool QuitRequested() override
    {
        // Closing the window alone would leave the application's loop running, so the application
        // is told to quit as well.
        be_app->PostMessage(B_QUIT_REQUESTED);
        return true;
    }
};

} // namespace

int main()
{
    // The application object has to exist before any window is made. The window comes from new
    // because a BWindow deletes itself when it quits.
    BApplication application("application/x-vnd.tovo-drawer-demo");
    (new DemoWindow())->Show();
    application.Run();
    return 0;
}

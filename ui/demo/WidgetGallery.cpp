// A window with one of every widget and clay drawer of the library, to look
// at and try by hand: buttons in each of their looks, check boxes, a value
// slider, a pop-up field, a settings triangle, a text field, a splitter bar,
// a lit clay knob with its readout, a clay panel casting shadows, a
// nine-slice clay border and bar, a tiled picture, a shading drawer, the
// colour control and the software pointer. Closing the window ends it.

#include <cmath>
#include <cstdio>

#include <Application.h>
#include <Bitmap.h>
#include <Font.h>
#include <MenuItem.h>
#include <Message.h>
#include <PopUpMenu.h>
#include <Window.h>

#include "clay/IlluminationMessages.h"
#include "clay/QxDDBorder.h"
#include "clay/QxDDClay.h"
#include "clay/QxDDClayKnob.h"
#include "clay/QxDDHorizontalBar.h"
#include "color/ColorConversions.h"
#include "color/QxDDColorControl.h"
#include "host/QxBitmapView.h"
#include "host/QxDDMouser.h"
#include "host/QxDirectShader.h"
#include "widgets/QxDDBackground.h"
#include "widgets/QxDDButton.h"
#include "widgets/QxDDCheckBox.h"
#include "widgets/QxDDPopUpMenu.h"
#include "widgets/QxDDSplitterBar.h"
#include "widgets/QxDDString.h"
#include "widgets/QxDDTextView.h"
#include "widgets/QxDDTiledBitmap.h"
#include "widgets/QxDDTriangle.h"
#include "widgets/QxDDValueSlider.h"

namespace {

// Shared by the background, the check boxes and the slider, so that the controls blend into the
// window.
const QxColor kFace = {206, 188, 170, 255};
const QxColor kBlack = {0, 0, 0, 255};
const QxColor kWhite = {255, 255, 255, 255};
// The first three numbers are each 1/√3 in size, which makes a vector of length one: 3 × 0.3333 =
// 1. Used for the border and the bar; the panel and the knob have stronger lights of their own.
const illumination_t kLight = {0.57735f, 0.57735f, -0.57735f, 0.8f, 0.8f, 0.8f,
                               0.4f,     0.4f,     0.4f,      0.8f, 0.8f};
// The last two numbers, the specular part and its exponent, are zero, so the border and bar show
// no highlights.
const material_t kMatte = {1, 1, 0, 0};

// Keeps a drawer where it was put instead of following the window.
template <class Drawer> Drawer* fixed(Drawer* drawer)
{
    // A null reference means that the edge has no rule, and the layout leaves an axis without
    // rules as it is. The drawer is handed back with its own type so that the call can be wrapped
    // around a new expression.
    drawer->SetEdgeRelative(QX_RIGHT_EDGE, nullptr, 0, 0, 0);
    drawer->SetEdgeRelative(QX_BOTTOM_EDGE, nullptr, 0, 0, 0);
    return drawer;
}

QxDDString* caption(BPoint where, const char* text)
{
    return new QxDDString(where, "caption", text, nullptr, nullptr, kBlack, B_ALIGN_LEFT);
}

// A two-state push button: black on light grey, white bold on darker grey.
QxDDButton* push_button(BRect frame, const char* name, const char* label, uint32 what)
{
    QxDDButton* button = new QxDDButton(frame, name);
    BMessage message(what);
    // The order of the AddState calls numbers the states: this is state 0, the next one state 1,
    // which is what SetState(1) picks in add_buttons. The factors 1.15 and 0.7 trade places
    // between the two, so the pressed look has its edges shaded the other way round.
    button->AddState(label, kBlack, be_plain_font, BPoint(0, 0), &message, QXCOLOR_LIGHTGREY, 2,
                     1.15f, 0.7f, nullptr, BPoint(0, 0), false);
    button->AddState(label, kWhite, be_bold_font, BPoint(0, 0), &message,
                     QxColor{150, 150, 150, 255}, 2, 0.7f, 1.15f, nullptr, BPoint(0, 0), false);
    return button;
}

// The hue swatch the editor window's background setter shows.
BBitmap* hue_swatch()
{
    // BRect includes its last pixel, so 0 to 39 by 0 to 15 makes 40 by 16 pixels, the limits of
    // the loops below.
    BBitmap* swatch = new BBitmap(BRect(0, 0, 39, 15), B_RGBA32);
    uint32* bits = static_cast<uint32*>(swatch->Bits());
    // Rows may be padded, so the step from one row to the next is taken from the bitmap and not
    // from its width.
    int32 stride = swatch->BytesPerRow() / 4;
    for (int32 x = 0; x < 40; x++) {
        uint8 r, g, b;
        // The scaling spreads the hue over the whole byte without wrapping: x = 0 gives 0, x = 20
        // gives 130 and x = 39 gives 255. The low saturation of 64 keeps the colours pale.
        HSVtoRGB((uint8)(x * 255 / 39), 64, 255, &r, &g, &b);
        // The colour depends on x alone, so each column is filled from top to bottom. The top byte
        // of the pixel is the alpha, set to opaque.
        for (int32 y = 0; y < 16; y++)
            bits[y * stride + x] = 0xFF000000u | (uint32)r << 16 | (uint32)g << 8 | b;
    }
    return swatch;
}

BBitmap* checker_tile()
{
    BBitmap* tile = new BBitmap(BRect(0, 0, 15, 15), B_RGB32);
    uint32* bits = static_cast<uint32*>(tile->Bits());
    int32 stride = tile->BytesPerRow() / 4;
    // A pixel is light when x and y lie in the same half: (0, 0) and (8, 8) are light, (8, 0) and
    // (0, 8) dark. That gives four squares of 8 pixels, and the pattern carries on without a seam
    // when the tile is repeated.
    for (int32 y = 0; y < 16; y++)
        for (int32 x = 0; x < 16; x++)
            bits[y * stride + x] = ((x < 8) == (y < 8)) ? 0xFFE8DCC8u : 0xFFC8B8A0u;
    return tile;
}

BMessage border_configuration(float radius)
{
    BMessage configuration;
    configuration.AddFloat("Radius", radius);
    // Local copies are handed to the archive calls, so the shared constants stay const.
    illumination_t light = kLight;
    material_t matte = kMatte;
    // No prefix is given here, unlike the knob's style, whose light and material are stored under
    // "enabled_".
    Archive_illumination_t(&configuration, &light, nullptr);
    Archive_material_t(&configuration, &matte, nullptr);
    return configuration;
}

// A clay panel with bumps, lit with shading and cast shadows.
class LitPanel : public QxDDClay
{
public:
    // The look is set once: colour, light, layers and bumps come first and Render last, because it
    // works from all of them. Nothing in this class lights the panel again later.
    explicit LitPanel(BRect frame) : QxDDClay(frame, "clay panel", QX_WILL_DRAW)
    {
        SetColor(QxColor{230, 216, 152, 255});
        illumination_t light = {0.6f,  0.5f,  -0.62f, 1.1f, 1.1f, 1.1f,
                                0.45f, 0.45f, 0.45f,  6.0f, 0.45f};
        material_t shiny = {1.0f, 0.9f, 0.6f, 30};
        SetIllumination(&light, &shiny, false);
        SetLayerState(QX_CLAY_SHADOW_LAYER | QX_CLAY_SURFACE_LAYER);
        // The bumps step 30 pixels to the right, alternate between two heights and grow: k = 0
        // lies at 24, 30 with size 14, k = 3 at 114, 52 with size 20.
        for (int32 k = 0; k < 4; k++)
            PressOutHemisphere(BPoint(frame.left + 24 + 30 * k, frame.top + 30 + 22 * (k % 2)),
                               14 + 2 * k, 0.7f);
        Render(Frame());
    }
};

// A shading drawer: a soft radial light.
class RadialShader : public QxDirectShader
{
public:
    explicit RadialShader(BRect frame)
        : QxDirectShader(frame, "shader", rgb_color{120, 160, 220, 255}, nullptr, QX_WILL_DRAW)
    {
        // A virtual call made while the base class is being constructed can't reach this override,
        // so the shades are filled in here, once the base part is complete.
        ComputeShadeingCoefficients();
    }
    void ComputeShadeingCoefficients() override
    {
        // The buffer is written row by row, w values to a row without padding.
        uint16* shade = ShadeBuffer();
        int32 w = ShadeWidth(), h = ShadeHeight();
        for (int32 y = 0; y < h; y++)
            for (int32 x = 0; x < w; x++) {
                float dx = (x - w * 0.35f) / w, dy = (y - h * 0.35f) / h;
                // The light is strongest 35 percent in from the left and top and falls off with
                // the squared distance. For 100 by 60 values, (35, 21) gives 300, and the far
                // corner (99, 59) gives 300 × exp(-2.43), stored as 26. Dividing by w and h
                // stretches the glow to the shape of the buffer.
                shade[y * w + x] = (uint16)(300 * expf(-3 * (dx * dx + dy * dy)));
            }
    }
};

QxDDClayKnob* make_knob(BPoint centre)
{
    BMessage style;
    illumination_t light = {0.6f, 0.5f, -0.62f, 1.1f, 1.1f, 1.1f, 0.5f, 0.5f, 0.5f, 4.0f, 0.5f};
    material_t shiny = {1.0f, 0.9f, 0.7f, 40};
    Archive_illumination_t(&style, &light, "enabled_");
    Archive_material_t(&style, &shiny, "enabled_");
    style.AddInt32("enabled_red", 210);
    style.AddInt32("enabled_green", 90);
    style.AddInt32("enabled_blue", 60);
    style.AddInt32("value_type", 0);
    // In view coordinates y grows downwards, so the pair (0, -1) points up.
    style.AddFloat("u_x", 0);
    style.AddFloat("u_y", -1);
    style.AddFloat("sensitivity", 0.005f);
    // The limits are the float pair because add_clay gives this knob a pointer to a float, and the
    // start value of 0.5 lies in the middle of them.
    style.AddFloat("f_lower_limit", 0);
    style.AddFloat("f_upper_limit", 1);
    style.AddString("info_prefix", "k_d: ");
    return new QxDDClayKnob(centre, 18, "k_d knob", QX_WANTS_MOUSE_DOWN, &style);
}

class GalleryWindow : public BWindow
{
public:
    GalleryWindow() : BWindow(BRect(40, 40, 839, 619), "Widget gallery", B_TITLED_WINDOW, 0)
    {
        QxBitmapView* view = new QxBitmapView(Bounds(), "mainview", B_FOLLOW_ALL, B_WILL_DRAW);
        view->SetHelpMode(QX_HELP_IN_WINDOW, 500000, nullptr);
        // Composing paints in list order from the bottom up, so the background goes in before
        // everything else.
        view->AddDirectDrawer(new QxDDBackground(Bounds(), "bg", kFace, true));

        // A copy of the system font, since the size is changed and be_bold_font is shared by the
        // whole program.
        BFont title(be_bold_font);
        title.SetSize(20);
        QxDDString* heading = new QxDDString(BPoint(16, 8), "title", "Vela widget gallery", nullptr,
                                             &title, QxColor{226, 208, 190, 255});
        heading->SetShadow(2, BPoint(1, 1), QX_OUTER_SHADOW, 0.6f, QXCOLOR_TRANSPARENT);
        view->AddDirectDrawer(heading);

        add_buttons(view);
        add_controls(view);
        add_clay(view);

        QxDDColorControl* color = new QxDDColorControl(BRect(420, 330, 780, 470), "color",
                                                       "Colour:", QX_COLOR_SPACE_RGB_HSV, 7, true,
                                                       QxColor{230, 216, 152, 255}, 1, 12);
        view->AddDirectDrawer(color);
        view->AddDirectDrawer(caption(BPoint(420, 310), "QxDDColorControl (RGB+HSV, alpha)"));

        // Added last so that the pointer is painted over all the other drawers.
        view->AddDirectDrawer(new QxDDMouser(BRect(0, 0, 19, 19), "mouser"));
        AddChild(view);
    }

    bool QuitRequested() override
    {
        // The application runs its own loop, which would go on after the window has closed unless
        // it is told to quit too.
        be_app->PostMessage(B_QUIT_REQUESTED);
        return true;
    }

private:
    void add_buttons(QxBitmapView* view)
    {
        view->AddDirectDrawer(caption(BPoint(20, 44), "Buttons: released, pressed, act on press"));
        QxDDButton* released = push_button(BRect(20, 64, 90, 84), "released", "OK", 'OK!!');
        QxDDButton* pressed = push_button(BRect(100, 64, 170, 84), "pressed", "OK", 'OK!!');
        // Shows the second state that push_button added, without a click.
        pressed->SetState(1);
        QxDDButton* onPress = push_button(BRect(180, 64, 250, 84), "on press", "File", 'File');
        onPress->SetBehaviour(QX_BUTTON_ACT_ON_PRESS);
        onPress->SetHelpText("Sends its message on the press");
        view->AddDirectDrawer(released);
        view->AddDirectDrawer(pressed);
        view->AddDirectDrawer(onPress);

        view->AddDirectDrawer(
            caption(BPoint(20, 92), "Multi-state (bounce) in its three states, picture"));
        const char* labels[] = {"Shading", "Shadows", "Both"};
        const QxColor faces[] = {{200, 220, 240, 255}, {220, 200, 240, 255}, {240, 220, 200, 255}};
        // Three buttons with the same three states, told apart by the state that is shown. They
        // start at x = 20, 82 and 144, 59 pixels wide with a gap of 3, and the picture button
        // follows at 206.
        for (int32 shown = 0; shown < 3; shown++) {
            QxDDButton* steps =
                new QxDDButton(BRect(20 + 62 * shown, 112, 78 + 62 * shown, 132), "steps");
            for (int32 k = 0; k < 3; k++) {
                // Adding k to the constant changes its last character, so the messages are 'Lay0',
                // 'Lay1' and 'Lay2'.
                BMessage message('Lay0' + k);
                steps->AddState(labels[k], kBlack, be_plain_font, BPoint(0, 0), &message, faces[k],
                                3, 1.1f, 0.8f, nullptr, BPoint(0, 0), false);
            }
            steps->SetBehaviour(QX_BUTTON_MULTI_STATE | QX_BUTTON_BOUNCE);
            // The state is chosen after the loop because it must be one that has been added.
            steps->SetState(shown);
            view->AddDirectDrawer(steps);
        }
        QxDDButton* picture = new QxDDButton(BRect(206, 112, 252, 132), "Background Setter");
        BMessage setter('OpCo');
        // Each state gets a swatch of its own from a separate call. The pressed state moves it one
        // pixel right and down, from (3, 2) to (4, 3), and swaps the edge factors. The 40 by 16
        // swatch fits the 47 by 21 button in both places.
        picture->AddState("", kBlack, nullptr, BPoint(0, 0), &setter, QXCOLOR_LIGHTGREY, 2, 1.2f,
                          0.6f, hue_swatch(), BPoint(3, 2), true);
        picture->AddState("", kBlack, nullptr, BPoint(0, 0), &setter, QXCOLOR_LIGHTGREY, 2, 0.6f,
                          1.2f, hue_swatch(), BPoint(4, 3), true);
        view->AddDirectDrawer(picture);

        view->AddDirectDrawer(caption(BPoint(20, 140), "Check boxes: off, on, third look"));
        for (int32 look = 0; look < 3; look++) {
            BMessage message('Chek');
            QxDDCheckBox* box =
                new QxDDCheckBox(BRect(20 + 90 * look, 160, 100 + 90 * look, 178), "check",
                                 look == 0   ? "Off"
                                 : look == 1 ? "On"
                                             : "Mixed",
                                 look == 1, &message, kFace);
            // The constructor takes just on or off, so the third look is made as off and then
            // switched to state 2.
            if (look == 2)
                box->SetState(2);
            view->AddDirectDrawer(box);
        }
    }

    void add_controls(QxBitmapView* view)
    {
        view->AddDirectDrawer(caption(BPoint(20, 188), "Value slider, pop-up field, triangle"));
        QxDDValueSlider* slider =
            new QxDDValueSlider(BRect(20, 208, 250, 224), "slider", new BMessage('Valu'), kFace,
                                QxColor{160, 150, 140, 255}, QxColor{240, 220, 150, 255},
                                QxColor{90, 80, 70, 255}, kBlack);
        slider->SetFloatValue(42.5f);
        view->AddDirectDrawer(slider);

        // Radio mode and the label taken from the marked item are both on, so the field shows the
        // current choice. The settings menu below has both off, as its items are commands and not
        // choices.
        BPopUpMenu* menu = new BPopUpMenu("menu", true, true);
        const char* modes[] = {"Sum", "Envelope", "Maximum"};
        // A menu item owns the message it is given, so each one gets a new message.
        for (const char* mode : modes)
            menu->AddItem(new BMenuItem(mode, new BMessage('Mode')));
        // Items count from 0, so this marks "Envelope".
        menu->ItemAt(1)->SetMarked(true);
        view->AddDirectDrawer(new QxDDPopUpMenu(BRect(20, 232, 220, 251), "mode", "Mode:", 60, menu,
                                                QXCOLOR_LIGHTGREY));
        BPopUpMenu* settings = new BPopUpMenu("settings", false, false);
        settings->AddItem(new BMenuItem("Reset", new BMessage('Rset')));
        settings->AddItem(new BMenuItem("Presets...", new BMessage('Pres')));
        QxDDTriangle* triangle =
            new QxDDTriangle(BRect(226, 236, 250, 246), "menu", new BMessage('Conf'), settings,
                             QxColor{128, 128, 128, 255}, 4);
        triangle->SetHelpText("Settings Menu");
        view->AddDirectDrawer(triangle);

        view->AddDirectDrawer(caption(BPoint(20, 260), "Text field"));
        view->AddDirectDrawer(new QxDDTextView(BRect(20, 280, 250, 299), "imagewidth",
                                               "Image Width:", 90, QX_TEXTVIEW_FOCUS_ON_ENTER,
                                               new BMessage('Wdth'), "200"));

        // Left and right are both 262, in the gap between the controls on the left, which end at
        // 250, and the clay column, which starts at 280.
        view->AddDirectDrawer(new QxDDSplitterBar(BRect(262, 44, 262, 300), "splitter"));
    }

    void add_clay(QxBitmapView* view)
    {
        view->AddDirectDrawer(caption(BPoint(280, 44), "Clay knob (drag up and down)"));
        QxDDClayKnob* knob = make_knob(BPoint(310, 92));
        // The knob is given the address of the value, so this has to be a member of the window; a
        // local variable would be gone when the method returns.
        knob->SetValuePointerFloat(&m_knob_value);
        QxDDString* readout = new QxDDString(BPoint(336, 84), "info", "", nullptr, be_bold_font,
                                             kBlack, B_ALIGN_LEFT);
        readout->SetShadow(1, BPoint(1, 1), QX_OUTER_SHADOW, 0.5f, QXCOLOR_TRANSPARENT);
        // The readout starts empty and is tied to the knob that fills it, with the "k_d: " prefix
        // from the knob's style.
        knob->SetInfoString(readout);
        view->AddDirectDrawer(knob);
        view->AddDirectDrawer(readout);

        view->AddDirectDrawer(caption(BPoint(560, 44), "Clay panel with cast shadows"));
        LitPanel* panel = new LitPanel(BRect(560, 64, 719, 163));
        panel->SetShadow(8, 0.8f, 0);
        view->AddDirectDrawer(panel);

        view->AddDirectDrawer(caption(BPoint(280, 130), "Shading drawer"));
        // The shades are computed in the constructor, so the drawer is ready to paint once it is
        // added.
        RadialShader* shader = new RadialShader(BRect(280, 150, 379, 209));
        shader->SetShadow(6, 1.0f, 0);
        view->AddDirectDrawer(shader);

        view->AddDirectDrawer(caption(BPoint(400, 180), "Clay border and bar (nine slices)"));
        BMessage configuration = border_configuration(6);
        view->AddDirectDrawer(
            fixed(new QxDDBorder(BRect(400, 200, 719, 280), "clayborder", 0, &configuration, 13, 13,
                                 -1, QxColor{200, 180, 160, 255}, nullptr)));
        // The tile lies 12 pixels inside the border on all four sides and comes after it in the
        // list, so it is painted over the border's middle. The caption that follows lies on the
        // tile in turn.
        view->AddDirectDrawer(
            fixed(new QxDDTiledBitmap(BRect(412, 212, 707, 268), "tiled", checker_tile(), true)));
        view->AddDirectDrawer(caption(BPoint(420, 230), "QxDDTiledBitmap inside"));
        // The bar is just 13 pixels high, from 288 to 300, so it has a smaller radius and smaller
        // slices than the border.
        BMessage barConfiguration = border_configuration(5);
        view->AddDirectDrawer(
            fixed(new QxDDHorizontalBar(BRect(400, 288, 719, 300), "bar", 0, &barConfiguration, 11,
                                        11, -1, QxColor{150, 170, 200, 255}, nullptr)));

        view->AddDirectDrawer(caption(BPoint(20, 310), "The pointer drawn by QxDDMouser"));
        view->AddDirectDrawer(caption(BPoint(20, 326), "follows the mouse over the window."));
    }

    // Written through the knob's pointer; the start value lies halfway between the knob's limits.
    float m_knob_value = 0.5f;
};

} // namespace

int main()
{
    // The application must exist before the window, whose constructor also uses the system fonts.
    // Run returns when the quit message posted by QuitRequested has been handled.
    BApplication application("application/x-vnd.tovo-widget-gallery");
    (new GalleryWindow())->Show();
    application.Run();
    return 0;
}

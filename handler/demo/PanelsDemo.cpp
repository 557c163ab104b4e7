// A window holding the brush editor and the illumination editor as the
// editor window lays them out, over a canvas stand-in that shows the
// document's image with a few clay bumps, for looking at the panels (under
// Xvfb for screenshots). Arguments: an image file to show (optional).

#include <cmath>
#include <cstdio>

#include <Application.h>
#include <Bitmap.h>
#include <DecayFunction.h>
#include <Entry.h>
#include <Locker.h>
#include <Matter.h>
#include <Window.h>
#include <host/QxBitmapView.h>
#include <host/QxDirectDrawer.h>
#include <widgets/QxDDBackground.h>

#include "BrushTestSupport.h"
#include "DocumentTestSupport.h"
#include "brush/DDBrushPalette.h"
#include "conversion/ImageConversion.h"
#include "document/TovoDocument.h"
#include "light/LightAndMagicIlluminationSetter.h"
#include "light/LightEditorSetup.h"

namespace {

// Shows the document's working image at its frame's left-top.
class Canvas : public QxDirectDrawer
{
public:
    // The document is borrowed; main deletes it.
    Canvas(BRect frame, TovoDocument* document)
        : QxDirectDrawer(frame, "bitmapview", QX_WILL_DRAW), m_document(document)
    {
    }
    void DirectDraw(BRect update, BBitmap* target) override
    {
        // Fetched anew at each draw, so a bitmap the document has since replaced is not used.
        BBitmap* image = m_document->GetWorkingBitmap();
        QxBitmapView::FillRectangle(target, update & Frame(), QxColor{120, 110, 100, 255},
                                    B_OP_COPY);
        // Without an image the plain ground stays. The target rectangle has the image's own size,
        // so the picture is drawn unscaled, and the stride is passed in pixels.
        if (image != nullptr)
            QxBitmapView::DrawImage(target, update & Frame(),
                                    image->Bounds().OffsetToCopy(Frame().LeftTop()),
                                    (uint32*)image->Bits(), image->Bounds().IntegerWidth() + 1,
                                    image->Bounds().IntegerHeight() + 1, image->BytesPerRow() / 4);
    }

private:
    TovoDocument* m_document;
};

// Each bump is a centre x, centre y and radius in clay points, shaped as a sphere's cap flattened
// to 0.6 of its height. The first rises to 0.6 x 50 = 30 at its centre and to 0.6 x 40 = 24 at 30
// points from it. Clay that is already higher stays, and parts of a bump outside the clay are cut
// off.
void press_bumps(Matter* matter)
{
    float* clay = matter->GetClay();
    int32 width = matter->ClayIntegerWidth(), height = matter->ClayIntegerHeight();
    const float bumps[][3] = {{90, 90, 50}, {230, 140, 35}, {150, 250, 60}};
    for (int32 y = 0; y < height; y++)
        for (int32 x = 0; x < width; x++)
            for (const auto& b : bumps) {
                // Comparing squares avoids a root for points outside the bump and keeps the root's
                // argument below positive.
                float d2 = (x - b[0]) * (x - b[0]) + (y - b[1]) * (y - b[1]);
                if (d2 < b[2] * b[2])
                    clay[y * width + x] =
                        std::max(clay[y * width + x], 0.6f * std::sqrt(b[2] * b[2] - d2));
            }
}

} // namespace

int main(int argc, char** argv)
{
    use_temporary_settings();
    // Must exist before the bitmaps and the window are created, as both need a running application
    // object.
    BApplication application("application/x-vnd.tovo-panels-demo");
    StandInHandler* handler = new StandInHandler(TOVO_APP_FOLDER, false);
    TestIcons icons;
    TovoDocument* document = new TovoDocument(handler, nullptr);
    BBitmap* picture = nullptr;
    if (argc > 1) {
        entry_ref ref;
        // A file that cannot be found or read does not end the demo: picture goes back to null and
        // the generated one is used.
        if (get_ref_for_path(argv[1], &ref) != B_OK || ConvertFileToBBitmap(&ref, &picture) != 0)
            picture = nullptr;
    }
    if (picture == nullptr)
        picture = make_picture(400, 380);
    // The document gets two separate bitmaps, the original first and the working copy second.
    document->SetBitmap(picture, new BBitmap(picture));
    // Done before there is a window, so no window thread can be drawing the document meanwhile and
    // no lock is taken.
    press_bumps(document->GetMatter());

    BRect frame(80, 60, 80 + 600, 60 + 420);
    BWindow* window = new BWindow(frame, "Brush and illumination editors", B_TITLED_WINDOW, 0);
    BRect bounds = window->Bounds();
    // With the frame above, R is 600 and B is 420. The canvas then spans x 5 to 418 and the panels
    // x 437 to 595, with the brush border at y 20 to 122 and the light editor at y 132 to 272.
    float R = bounds.right, B = bounds.bottom, m = 15;
    QxBitmapView* host = new QxBitmapView(bounds, "background", B_FOLLOW_ALL, B_WILL_DRAW);
    BMessage tiled;
    // The constant is too large for a positive int32, hence the cast; the bits are unchanged.
    tiled.AddInt32("color", (int32)0xFFC8B4A0);
    tiled.AddBool("followall", true);
    host->AddDirectDrawer(new QxDDBackground(bounds, "tiled", &tiled));
    Canvas* canvas = new Canvas(BRect(5, m + 5, R - 182, B - 9), document);
    canvas->SetShadow(8, 0.6f, 0);
    host->AddDirectDrawer(canvas);
    BRect border(R - 163, m + 5, R - 5, m + 107);
    DDBrushPalette* palette =
        new DDBrushPalette(border.InsetByCopy(12, 12), "brushpalette", document->GetDecayFunction(),
                           handler, icons.Icons());
    palette->SetHelpText(DDBrushPalette::HelpText());
    // The palette works on the document's own decay function, so it is given the document's lock
    // rather than one of its own.
    palette->SetFunctionLock(document->DocumentLock());
    host->AddDirectDrawer(palette);
    SetupLightEditor(host, BRect(R - 163, border.bottom + 10, border.right, border.bottom + 150),
                     document);
    host->SetHelpMode(QX_HELP_IN_WINDOW, 3000000, nullptr);
    window->AddChild(host);
    window->Show();
    application.Run();
    // Here main owns the document, unlike in the canvas demo where the window does. It goes before
    // the handler it was built with, the same order as in BatchDocument's destructor.
    delete document;
    quit_handler(handler);
    return 0;
}

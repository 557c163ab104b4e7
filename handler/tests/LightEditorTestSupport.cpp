/*
 * Builds a small light editor scene for tests without needing a window. The fixture's constructor
 * makes the handler, then the document, then a host view that gets the grey canvas and the
 * editor's drawers; tests reach those drawers through pointers looked up by name. Compose paints
 * them into an offscreen bitmap, and the canvas counts its own paints.
 */
#include "LightEditorTestSupport.h"

#include <Bitmap.h>
#include <clay/QxDDClayKnob.h>
#include <host/DrawerCompose.h>
#include <host/QxBitmapView.h>
#include <widgets/QxDDString.h>

#include "document/TovoDocument.h"
#include "light/LightAndMagicColorSetter.h"
#include "light/LightAndMagicIlluminationProbe.h"
#include "light/LightAndMagicIlluminationSetter.h"
#include "light/LightEditorSetup.h"

CanvasStandIn::CanvasStandIn(BRect frame)
    : QxDirectDrawer(frame, "bitmapview", QX_WILL_DRAW | QX_USE_BACKING_BITMAP)
{
}

void CanvasStandIn::DirectDraw(BRect update, BBitmap* target)
{
    m_paints++;
    QxBitmapView::FillRectangle(target, update, QxColor{90, 90, 90, 255}, B_OP_COPY);
}

LightEditorFixture::LightEditorFixture(BPoint s, BRect hostFrame)
{
    use_temporary_settings();
    handler = new StandInHandler(TOVO_APP_FOLDER, false);
    document = new TovoDocument(handler, nullptr);
    BBitmap* picture = make_picture(40, 30);
    document->SetBitmap(picture, new BBitmap(picture));
    host = new QxBitmapView(hostFrame, "background", B_FOLLOW_ALL, B_WILL_DRAW);
    // Moved to the origin, the bitmap matches the host's own coordinates; the default frame gives
    // 400 x 300 pixels, as BRect edges are inclusive.
    target = new BBitmap(hostFrame.OffsetToCopy(0, 0), B_RGB32);
    canvas = new CanvasStandIn(BRect(0, 0, 9, 9));
    host->AddDirectDrawer(canvas);
    setter = SetupLightEditor(host, BRect(s.x, s.y, s.x + 100, s.y + 100), document);
    // These lookups give null when the name is missing or the drawer has another type, so a test
    // should check them before use.
    probe =
        dynamic_cast<LightAndMagicIlluminationProbe*>(host->FindDirectDrawer("illumination probe"));
    colors = dynamic_cast<LightAndMagicColorSetter*>(host->FindDirectDrawer("color setter"));
    info = dynamic_cast<QxDDString*>(host->FindDirectDrawer("info_str"));
}

LightEditorFixture::~LightEditorFixture()
{
    // A caller whose host is deleted elsewhere must clear hostOwned, or it is deleted twice.
    if (hostOwned)
        delete host;
    delete target;
    delete document;
    quit_handler(handler);
}

QxDDClayKnob* LightEditorFixture::Knob(const char* name) const
{
    return dynamic_cast<QxDDClayKnob*>(host->FindDirectDrawer(name));
}

void LightEditorFixture::Compose()
{
    std::vector<QxDirectDrawer*> drawers;
    for (int32 i = 0; i < host->CountDirectDrawers(); i++)
        drawers.push_back(host->DirectDrawerAt(i));
    QxDrawerCompose::Compose(drawers, target->Bounds(), target);
}

std::vector<std::string> LightEditorFixture::Names() const
{
    std::vector<std::string> names;
    for (int32 i = 0; i < host->CountDirectDrawers(); i++)
        names.push_back(host->DirectDrawerAt(i)->Name());
    return names;
}

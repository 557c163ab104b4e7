#pragma once

#include <string>

#include <IMP_Distances.h>
#include <QxDocumentHandler.h>
#include <TransformerCanvas.h>

#include "TovoHandlerServices.h"

class BBitmap;
class QxAddOnHandler;
class TovoDocument;
class Transformer;

// Points the user settings and state folders at a fresh temporary folder, so
// that the handler, the tools with settings files and recovery files touch
// nothing of the user's.
void use_temporary_settings();

// What the deformation document handler gives its documents: the tool
// add-ons of the built application folder (UnTovo, Scalene, Ellipsoid), a
// distance table of radius 201 and the application folder. A looper: end it
// with quit_handler.
class StandInHandler : public QxDocumentHandler, public TovoHandlerServices
{
public:
    // applicationFolder: the folder documents relocate image files into;
    // withTools false gives a handler without tool add-ons.
    StandInHandler(const char* applicationFolder, bool withTools);
    ~StandInHandler() override;

    QxAddOnHandler* GetTransformerHandler() override { return m_tools; }
    IMP_Distances* GetDistanceTable() override { return &m_distances; }

private:
    QxAddOnHandler* m_tools = nullptr;
    IMP_Distances m_distances;
};

void quit_handler(StandInHandler* handler);

// A canvas that shows the whole image and counts its invalidations.
class CountingCanvas : public TransformerCanvas
{
public:
    explicit CountingCanvas(BRect imageBounds) : m_bounds(imageBounds) {}
    BRect CanvasBounds() const override { return m_bounds; }
    BRect CanvasFrame() const override { return m_bounds.OffsetToCopy(5, 20); }
    void InvalidateCanvas(BRect, bool) override { m_invalidations++; }
    void GetHostMouse(BPoint* where, uint32* buttons) override
    {
        *where = BPoint(0, 0);
        *buttons = 0;
    }
    int32 Invalidations() const { return m_invalidations; }

private:
    BRect m_bounds;
    int32 m_invalidations = 0;
};

// A new B_RGB32 picture of width x height: colour ramps with a grid of lines,
// so that deformations show.
BBitmap* make_picture(int32 width, int32 height);

// The document's tool whose Info "Name" is name; null when it has none.
Transformer* tool_named(TovoDocument* document, const char* name);

#pragma once

#include <string>
#include <vector>

#include <host/QxDirectDrawer.h>

#include "DocumentTestSupport.h"

class BBitmap;
class LightAndMagicColorSetter;
class LightAndMagicIlluminationProbe;
class LightAndMagicIlluminationSetter;
class QxBitmapView;
class QxDDClayKnob;
class QxDDString;
class TovoDocument;

// Stands in for the canvas: a drawer "bitmapview" with a backing bitmap that
// counts how often it was painted (each invalidation marks it for a paint).
class CanvasStandIn : public QxDirectDrawer
{
public:
    explicit CanvasStandIn(BRect frame);
    void DirectDraw(BRect update, BBitmap* target) override;
    int32 Paints() const { return m_paints; }

private:
    int32 m_paints = 0;
};

// A document on a 40 x 30 picture (its matter lit with the matter's
// defaults, no layers on), and a host view holding the canvas stand-in and
// the illumination editor at S (the host is not attached unless the caller
// attaches it).
struct LightEditorFixture
{
    explicit LightEditorFixture(BPoint s, BRect hostFrame = BRect(0, 0, 399, 299));
    ~LightEditorFixture();

    QxDDClayKnob* Knob(const char* name) const;
    // Paints every drawer that waits for it, as the host's compose does.
    void Compose();
    // The names of the host's drawers, in order.
    std::vector<std::string> Names() const;

    StandInHandler* handler;
    TovoDocument* document;
    QxBitmapView* host;
    BBitmap* target;
    CanvasStandIn* canvas;
    LightAndMagicIlluminationSetter* setter;
    LightAndMagicIlluminationProbe* probe;
    LightAndMagicColorSetter* colors;
    QxDDString* info;
    bool hostOwned = true;
};

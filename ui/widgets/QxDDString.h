#pragma once

// A text label: the text rendered once into a bitmap (QxBitmapView::
// RenderString, with its two-pixel margin) and laid onto the host's bitmap
// where the drawer stands. The frame is the bitmap's box placed at the
// position: its left edge there (left alignment), its right edge (right) or
// its centre (centre); its top at the position's y. A new text re-renders
// and re-places the frame about the same position.
//
// A shadow (SetShadow) is drawn inside the text's box, under the glyphs and
// within the margin; an inner shadow darkens the glyphs' own edges. Ticker
// ids 'FadI' and 'FadO' fade the text in or out by 8 alpha levels a step.
//
// Threads: the setters and drawing run on the host window's thread with the
// window locked (or on one thread while detached). Fade steps arrive on a
// ticker thread; they take the window lock within 10 ms and skip the step
// when they cannot. A string can also be drawn by another drawer that owns
// it without adding it to a host (the colour control does).

#include <Font.h>
#include <InterfaceDefs.h>
#include <Point.h>

#include "color/QxColor.h"
#include "host/QxDirectDrawer.h"

class BBitmap;

// Ticker ids of the fades.
enum : int32
{
    QX_FADE_IN = 'FadI',
    QX_FADE_OUT = 'FadO',
};

// Kinds of SetShadow.
enum : int32
{
    QX_NO_SHADOW = 0,
    QX_OUTER_SHADOW = 1,
    QX_INNER_SHADOW = 2,
};

class QxDDString : public QxDirectDrawer
{
public:
    // text and runs (a run array flattened by BTextView::FlattenRunArray, or
    // null; the string keeps a copy of its bytes) are copied; font null is
    // the plain system font. Flags QX_WILL_DRAW.
    QxDDString(BPoint position, const char* name, const char* text, const void* runs,
               const BFont* font, QxColor color, alignment align = B_ALIGN_LEFT);
    ~QxDDString() override;

    void DirectDraw(BRect update, BBitmap* target) override;
    void TickRoutine(int32 id, uint64 step, float value) override;

    const char* Text() const { return m_text; }
    // Re-renders the text (runs as in the constructor; null keeps none) and
    // places the new frame about the position; invalidates the old and the
    // new frame.
    void SetText(const char* text, const void* runs = nullptr);
    void SetColor(QxColor color);
    QxColor Color() const { return m_color; }
    void SetFont(const BFont* font);
    // Moves the position the frame is aligned about.
    void SetPosition(BPoint position);
    BPoint Position() const { return m_position; }
    alignment Alignment() const { return m_alignment; }

    // An outer shadow: the glyphs' coverage moved by offset, blurred size
    // times (3 x 3 each) and laid under the text in color (black when the
    // colour's alpha is 0) at opacity 0-1. kind QX_INNER_SHADOW makes it an
    // inner shadow instead, QX_NO_SHADOW removes it.
    void SetShadow(int32 size, BPoint offset, int32 kind, float opacity, QxColor color);
    // An inner shadow: the glyphs darken where the glyphs moved by offset
    // (and blurred size times) do not cover them.
    void OverlayInnerShadow(int32 size, BPoint offset, float opacity, QxColor color);

    // 0 (invisible) to 255 (fully drawn, the start).
    uint8 FadeLevel() const { return m_fade; }
    void SetFadeLevel(uint8 level);
    // The picture drawn (text, shadow and fade), for tests; owned.
    BBitmap* Picture() const { return m_shown; }

private:
    void render();
    void compose();
    void place();

    BPoint m_position;
    char* m_text = nullptr;
    void* m_runs = nullptr;
    size_t m_runs_size = 0;
    BFont m_font;
    QxColor m_color;
    alignment m_alignment;

    int32 m_shadow_kind = QX_NO_SHADOW;
    int32 m_shadow_size = 0;
    BPoint m_shadow_offset;
    float m_shadow_opacity = 0;
    QxColor m_shadow_color = {0, 0, 0, 255};

    uint8 m_fade = 255;
    BBitmap* m_rendered = nullptr;
    BBitmap* m_shown = nullptr;
};

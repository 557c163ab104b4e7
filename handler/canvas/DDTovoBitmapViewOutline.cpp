// The canvas's brush outline: where the pointer is while a rubber tool is
// active.

#include <algorithm>

#include <DecayFunction.h>
#include <InterfaceDefs.h>

#include "canvas/DDTovoBitmapView.h"
#include "document/TovoDocument.h"

float DDTovoBitmapView::outline_radius() const
{
    // Not the matter: the processing looper may replace it meanwhile (under
    // the document's lock only); the profile and the tools live as long as
    // the document.
    if (m_document == nullptr || !rubber_tool_active())
        return 0;
    DecayFunction* profile = m_document->GetDecayFunction();
    if (profile == nullptr)
        return 0;
    // The primitives' brush radius: the profile's reach, at most the last
    // sample.
    return (float)std::min(profile->EffectiveLength(), profile->Length() - 1);
}

void DDTovoBitmapView::move_outline(BPoint centre, float radius)
{
    const float scale = image_scale();
    const BPoint offset = image_offset();
    BRect old = m_outline.Frame(scale, offset);
    m_outline.Show(centre, radius);
    BRect now = m_outline.Frame(scale, offset);
    BRect frame = Frame();
    if (old.IsValid() && (old & frame).IsValid())
        Invalidate(old & frame);
    if (now.IsValid() && (now & frame).IsValid())
        Invalidate(now & frame);
}

void DDTovoBitmapView::MouseMoved(BPoint where, uint32 transit, const BMessage*)
{
    if (transit == B_EXITED_VIEW || !Frame().Contains(where)) {
        move_outline(m_outline.Centre(), 0);
        return;
    }
    move_outline(ImagePoint(where), outline_radius());
}

void DDTovoBitmapView::RefreshBrushOutline()
{
    if (m_outline.IsShown())
        move_outline(m_outline.Centre(), outline_radius());
}

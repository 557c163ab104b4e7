#include "Transformer.h"

#include "Matter.h"
#include "TransformerCanvas.h"

Transformer::Transformer(BMessage* archive) : QxAddOn(archive) {}

Transformer::~Transformer() = default;

void Transformer::SetDecayFunction(DecayFunction* function)
{
    m_decay_function = function;
}

void Transformer::DecayFunctionChanged() {}

void Transformer::SetMatter(Matter* matter)
{
    m_matter = matter;
    if (matter && matter->InitStatus() == 0)
        m_distances = matter->GetDistances();
}

void Transformer::SetView(TransformerCanvas* view)
{
    m_view = view;
}

BRect Transformer::ImageBounds()
{
    if (!m_view)
        return BRect();
    BRect bounds = m_view->CanvasBounds();
    bounds.OffsetTo(B_ORIGIN);
    return bounds;
}

void Transformer::Invalidate(BRect r, bool draw)
{
    if (!m_view)
        return;
    m_view->InvalidateCanvas(m_view->ImageRectToView(r), draw);
}

void Transformer::GetMouse(BPoint* where, uint32* buttons)
{
    BPoint point(0, 0);
    uint32 held = 0;
    if (m_view) {
        m_view->GetHostMouse(&point, &held);
        point = m_view->ViewToImage(point);
    }
    if (where)
        *where = point;
    if (buttons)
        *buttons = held;
}

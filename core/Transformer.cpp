/*
 * Base behaviour shared by the deformation tools: it keeps the pointers a document hands over and
 * translates between the canvas's host view coordinates and the image coordinates tools work in.
 * Pointer reads and invalidation go through m_view and still give defined results without one.
 * Window changes go through a queue that exists only while a document lock is set.
 */
#include "Transformer.h"

#include <atomic>

#include <InterfaceDefs.h>

#include "LockedChangeQueue.h"
#include "Matter.h"
#include "TransformerCanvas.h"

Transformer::Transformer(BMessage* archive) : QxAddOn(archive) {}

// Defined here because unique_ptr needs the complete LockedChangeQueue to delete it, and the
// header only forward declares that class.
Transformer::~Transformer() = default;

void Transformer::SetDocumentLock(BLocker* lock)
{
    // The old queue goes first, so DocumentLock() still returns the old lock while its remaining
    // changes finish.
    m_window_changes.reset();
    m_document_lock = lock;
    if (lock != nullptr)
        m_window_changes = std::make_unique<LockedChangeQueue>(lock);
}

void Transformer::ChangeForWindow(std::function<void()> change, std::function<void()> shown)
{
    if (m_window_changes == nullptr) {
        QxAddOn::ChangeForWindow(std::move(change), std::move(shown));
        return;
    }
    m_window_changes->Run(std::move(change), std::move(shown));
}

void Transformer::SetDecayFunction(DecayFunction* function)
{
    m_decay_function = function;
}

void Transformer::DecayFunctionChanged() {}

void Transformer::SetMatter(Matter* matter)
{
    m_matter = matter;
    // A null matter also keeps the previous distance table, so m_distances can be set while
    // m_matter is null.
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
    // Only the position changes: bounds (10, 20, 109, 69) become (0, 0, 99, 49).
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
    if (m_view)
        m_view->GetHostMouse(&point, &held);
    image_sample(point, held, where, buttons);
}

bool Transformer::WaitForMouse(BPoint* where, uint32* buttons, uint32* changes, bigtime_t timeout)
{
    BPoint point(0, 0);
    uint32 held = 0;
    // Without a canvas this returns false at once, without waiting out the timeout, and leaves
    // *changes untouched.
    bool changed = m_view != nullptr && m_view->WaitHostMouse(&point, &held, changes, timeout);
    image_sample(point, held, where, buttons);
    return changed;
}

void Transformer::image_sample(BPoint host, uint32 held, BPoint* where, uint32* buttons)
{
    if (m_view)
        host = m_view->ViewToImage(host);
    if (where)
        *where = host;
    if (buttons)
        *buttons = held;
}

namespace {
// Relaxed order is enough because the flag stands alone and publishes no other data.
std::atomic<bool> s_pen_pressure_used{true};
} // namespace

float Transformer::PointerPressure() const
{
    return s_pen_pressure_used.load(std::memory_order_relaxed) ? pointer_pressure() : 1.0f;
}

void Transformer::SetPenPressureUsed(bool used)
{
    s_pen_pressure_used.store(used, std::memory_order_relaxed);
}

bool Transformer::PenPressureUsed()
{
    return s_pen_pressure_used.load(std::memory_order_relaxed);
}

#pragma once

#include <functional>
#include <memory>

#include <QxAddOn.h>
#include <Rect.h>

class BLocker;
class DecayFunction;
class IMP_Distances;
class LockedChangeQueue;
class Matter;
class TransformerCanvas;

// Tool kind bits of a tool's Info "Flags".
enum
{
    TRANSFORMER_RUBBER_TOOL = 1,
    TRANSFORMER_CLAY_TOOL = 2,
};

// One deformation tool. Each tool add-on's exported Instantiate returns an
// object of a class derived from this one; every document keeps one instance
// of each tool and gives it the document's matter, its brush profile, the
// matter's distance table, the canvas that shows the document and the
// document's lock. None of them is owned by the tool; each is replaced, never
// freed.
//
// Driving: when the user presses the mouse on the canvas (in a way the canvas
// does not take for itself), the canvas, holding the document's lock, calls
// MouseDown with the image point on the thread that runs the press. The tool
// reads the mouse with GetMouse, or waits for its next move with
// WaitForMouse, applies Operation at the points it chooses,
// invalidates what Operation re-rendered, and returns when it is done.
// Operation returns the rectangle, in image coordinates, that it re-rendered.
// values is an optional array of per-call values (callers pass null).
//
// A tool's editor changes the tool from its own window's threads: it hands
// each edit over with the document's lock held (DocumentLock), so that a
// stroke, which holds that lock from press to release, never sees a change
// under way. The document's lock comes before any window's: a thread that
// holds a window's lock never waits for it. So a change a window makes as a
// whole (ChangeForWindow: Revert, a stored set) is made at once only when no
// stroke holds the lock, and otherwise as soon as the stroke has ended, on a
// thread of the tool's own.
//
// The brush editor changes the profile in place: a tool that caches data
// derived from it refreshes that data before it operates (DecayFunctionChanged
// is a hook for that).
class Transformer : public QxAddOn
{
public:
    explicit Transformer(BMessage* archive);
    ~Transformer() override;

    virtual BRect Operation(float x, float y, float* values) = 0;
    virtual void SetDecayFunction(DecayFunction* function);
    virtual void DecayFunctionChanged();
    // Stores the matter and, when it is usable, takes its distance table (an
    // unusable matter keeps the previous table).
    virtual void SetMatter(Matter* matter);
    virtual void SetView(TransformerCanvas* view);
    virtual void MouseDown(float x, float y) = 0;
    // The lock under which the canvas calls MouseDown (null until given, as
    // for a tool outside a document). Setting one (or none) first waits for
    // the window changes still queued under the old one: a document sets
    // none before it deletes its tools, with its lock not held.
    void SetDocumentLock(BLocker* lock);
    BLocker* DocumentLock() const { return m_document_lock; }
    // With a document's lock: change runs under it (see above), then shown
    // without it. Without one: the add-on's way, both at once.
    void ChangeForWindow(std::function<void()> change, std::function<void()> shown) override;

    // The part of the image the canvas shows, moved to the origin; an empty
    // rectangle without a canvas.
    BRect ImageBounds();
    // Invalidates r (image coordinates) on the canvas, through its view
    // transform, drawn at once with draw.
    void Invalidate(BRect r, bool draw);
    // The pointer in image coordinates (through the canvas's view transform)
    // and the buttons held (1 while only the primary button is down); (0, 0)
    // and no buttons without a canvas.
    void GetMouse(BPoint* where, uint32* buttons);
    // The next pointer sample of a drag: GetMouse once the pointer has
    // changed after the sample whose change count is *changes, or after
    // timeout microseconds (kStrokeWaitBound serves a drag); sets *changes to
    // this sample's count and is true when it changed. A call with a timeout
    // of 0 reads at once and gives the count to wait from. Moves that arrive
    // while the tool works are coalesced: a sample is the latest state.
    bool WaitForMouse(BPoint* where, uint32* buttons, uint32* changes, bigtime_t timeout);
    static const bigtime_t kStrokeWaitBound = 20000;
    // The pen's pressure with the last pointer read (0..1; 1 for a mouse,
    // and always 1 while pen pressure is not used).
    float PointerPressure() const;
    // Whether tools follow a pen's pressure (the "PenPressure" setting; on
    // at first). For the whole process; any thread.
    static void SetPenPressureUsed(bool used);
    static bool PenPressureUsed();

    Matter* GetMatter() const { return m_matter; }
    DecayFunction* GetDecayFunction() const { return m_decay_function; }
    IMP_Distances* GetDistances() const { return m_distances; }
    TransformerCanvas* View() const { return m_view; }

protected:
    Matter* m_matter = nullptr;
    DecayFunction* m_decay_function = nullptr;
    IMP_Distances* m_distances = nullptr;
    TransformerCanvas* m_view = nullptr;

private:
    BLocker* m_document_lock = nullptr;
    // The window changes waiting for the document's lock (with a lock only).
    std::unique_ptr<LockedChangeQueue> m_window_changes;
    // A host view pointer sample in image coordinates.
    void image_sample(BPoint host, uint32 held, BPoint* where, uint32* buttons);
};

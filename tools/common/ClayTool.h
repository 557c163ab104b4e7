#pragma once

#include <vector>

#include <atomic>
#include <functional>
#include <mutex>

#include <Locker.h>
#include <Point.h>
#include <TBC2DBuffer.h>
#include <Transformer.h>

class BMessage;

// What the clay tools (Scalene, Ellipsoid) share: the descriptor of the
// matter's clay, the press that stamps once, and the drag that stamps along
// the pointer's path at a spacing that is a fraction of the shape's size,
// so that a drag draws a ridge (bump) or a groove (dent). Overlapping stamps
// combine as the tool's writing mode says (added up, or the envelope).
//
// Called like every tool (Transformer): on the press's thread with the
// document's lock held; the spacing may be set from any thread.
//
// The shape (what a derived tool stamps) belongs to the tool alone. Its
// editor keeps a copy of its own and hands each edit over as a copy
// (HandOver: the document's lock, then the shape's); every other change
// holds the shape's lock, and so does every reader but the stroke, which
// holds the document's lock instead.
class ClayTool : public Transformer
{
public:
    explicit ClayTool(BMessage* archive);

    // Keeps the descriptor of the matter's clay (an empty one without a
    // usable matter).
    void SetMatter(Matter* matter) override;
    // Stamps the shape at (x, y) and re-renders the clay there; returns the
    // re-rendered rectangle ((0, 0, 0, 0) without a usable matter).
    BRect Operation(float x, float y, float* values) override;
    // With the primary button alone, no shift key and the point inside the
    // image: one stamp at the point, then, while the button stays down, one
    // every StampSpacingPixels() along the pointer's path (stamps whose
    // centre leaves the image are skipped), each drawn as it is made. A
    // click stamps once. Anything else does nothing.
    void MouseDown(float x, float y) override;

    // The stamps' spacing along a drag as a fraction of StampSize();
    // kDefaultStampSpacing at first, held to kSmallestStampSpacing ..
    // kLargestStampSpacing (a value that is no number keeps the old one).
    float StampSpacing() const { return m_stamp_spacing.load(); }
    void SetStampSpacing(float fraction);
    // The spacing in pixels: the fraction of the shape's size, at least one
    // pixel.
    float StampSpacingPixels() const;

    // A quarter of the footprint's smallest radius: the ripple along a
    // ridge stays small and its sides straight.
    static constexpr float kDefaultStampSpacing = 0.25f;
    static constexpr float kSmallestStampSpacing = 0.05f;
    static constexpr float kLargestStampSpacing = 4.0f;

protected:
    // Held while an editor's copy of the shape becomes the tool's: the
    // document's lock (when the tool has one), so that no stroke is under
    // way, then the shape's lock. Made on a thread that holds no window's
    // lock (the document's lock comes first).
    class HandOver
    {
    public:
        explicit HandOver(const ClayTool* tool)
            : m_document(tool->DocumentLock()), m_shape(tool->m_shape_lock)
        {
        }
        HandOver(const HandOver&) = delete;
        HandOver& operator=(const HandOver&) = delete;

    private:
        BAutolock m_document;
        std::lock_guard<std::mutex> m_shape;
    };
    // The shape's lock, a leaf: held only to copy the shape in or out.
    std::mutex& ShapeLock() const { return m_shape_lock; }

    // Presses the shape centred at (x, y) into the clay that the first of
    // inputs describes; returns the rectangle of clay it touched.
    virtual BRect Stamp(float x, float y, void** inputs) = 0;
    // The size the spacing is a fraction of: the smallest distance from the
    // shape's centre to the border of its footprint, in pixels.
    virtual float StampSize() const = 0;
    // The clay rectangle a stamp at (x, y) would touch; invalid (the base)
    // when the shape cannot say, and then a pen's pressure leaves its
    // stamps at full height.
    virtual BRect StampRect(float x, float y);
    // The spacing under "stamp_spacing" (float), for the tools' archives;
    // reading a message without it keeps the spacing.
    void ArchiveStampSpacing(BMessage* archive) const;
    void UnArchiveStampSpacing(BMessage* archive);

private:
    TBC2DBuffer m_clay;
    void* m_inputs[1];
    // The pen's pressure at the drag's last sample (1 outside a drag): the
    // stamps' height is scaled by it.
    float m_pressure = 1;
    // The clay under a stamp before it, while the pressure scales it.
    std::vector<float> m_before;
    // Set by the editor's window while a drag on the canvas may read it.
    std::atomic<float> m_stamp_spacing{kDefaultStampSpacing};
    mutable std::mutex m_shape_lock;
};

// The stamp points of a path from `from` to `to`, one every `spacing`
// (> 0) pixels along it, counting on from the last stamp: *travelled is the
// length walked since that stamp, carried from one call to the next, so
// that a drag's stamps are evenly spaced however its samples fall. Calls
// stamp(point) for each, in order.
void walk_stamp_path(BPoint from, BPoint to, float spacing, float* travelled,
                     const std::function<void(BPoint)>& stamp);

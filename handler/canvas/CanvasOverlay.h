#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include <Point.h>
#include <Rect.h>
#include <SupportDefs.h>

class BBitmap;
class Matter;

// What the canvas lays over the picture: the freeze mask as a translucent
// red, and the mesh, lines every kMeshSpacing pixels of the source picture
// drawn where the rubber has carried them, so that a warp shows even in
// flat areas. Both only change what is drawn on the screen, never the
// document.
//
// The overlay keeps its own copy of both, one value per image pixel, taken
// from the matter by Update; Draw reads only that copy. So the window's
// thread draws without the document's lock, which a stroke holds on the
// press thread while it changes the very fields the copy is taken from.
//
// Threads: Update with the document's lock held (the matter must stay), any
// thread; Draw and the switches on the window's thread. An internal lock
// keeps Update and Draw apart.
class CanvasOverlay
{
public:
    // The source picture's pixels between two mesh lines.
    static const int32 kMeshSpacing = 32;

    bool FreezeShown() const { return m_freeze_shown; }
    void SetFreezeShown(bool shown) { m_freeze_shown = shown; }
    // While the mesh is hidden Update does not work it out (a stroke's dabs
    // stay as fast as without it); the canvas's next draw after showing it
    // takes it afresh.
    bool MeshShown() const { return m_mesh_shown.load(); }
    void SetMeshShown(bool shown) { m_mesh_shown.store(shown); }

    // Copies the mask and works out the mesh inside r (image coordinates,
    // the whole image when the matter's size changed); matter may be null or
    // unusable (nothing is then drawn).
    void Update(const Matter* matter, BRect r);
    // Draws what is shown into target (B_RGB32, host view coordinates)
    // inside update, through host = image · scale + offset.
    void Draw(BBitmap* target, BRect update, float scale, BPoint offset);

private:
    void update_mesh(const Matter* matter, int32 left, int32 top, int32 right, int32 bottom);

    std::mutex m_lock;
    bool m_freeze_shown = true;
    std::atomic<bool> m_mesh_shown{false};
    int32 m_width = 0;
    int32 m_height = 0;
    // Empty while the matter has no mask.
    std::vector<uint8> m_freeze;
    // 1 where a mesh line passes.
    std::vector<uint8> m_mesh;
};

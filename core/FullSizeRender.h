#pragma once

#include <SupportDefs.h>

class BBitmap;
class BLocker;
class Matter;

// How far a full-size render has come, 0 to 1; called on the rendering
// thread between its stages.
typedef void (*full_size_progress)(float done, void* data);

// The deformation of matter rendered onto source at source's own size, as an
// export wants it whatever the working resolution: a matter re-sampled from
// matter to source's size (rubber and clay scaled, light, material and
// convolution matrix copied), its rubber rendered in full quality and both
// clay layers (shadow and surface shading) over it, whole-image stages shared
// out to the render pool. matter itself and its images are untouched.
//
// Returns a new B_RGB32 bitmap of source's size, owned by the caller; null
// when matter is null or unusable, source is not a 32-bit bitmap, or memory
// runs out.
//
// Threads and locks: any thread (the editor window's processing looper, a
// batch run). matter and source are only read, during the re-sampling, and
// lock (the document's lock, may be null) is held exactly then: the render
// itself runs on the re-sampled copy without it, so the document can be
// worked on again while a large picture renders. progress (may be null) is
// told 0 at the start and 1 at the end.
BBitmap* RenderFullSize(Matter* matter, const BBitmap* source, BLocker* lock = nullptr,
                        full_size_progress progress = nullptr, void* data = nullptr);

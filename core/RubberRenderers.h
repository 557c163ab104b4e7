#pragma once

// Rubber image renderers: the output image re-sampled from the input image
// through the rubber field. Every renderer has the processing-routine form:
//
//   inputs  [rubber, input image]            (TBC2DBuffer*)
//   outputs [output image]
//   parameter  BRect* (the area to render, image coordinates)
//
// and returns the rectangle it rendered (the request clipped to the output
// and the rubber); an empty one renders nothing. IMP_write_back_and_render
// takes [rubber, rubber buffer, input image] instead. Pixels are four
// independent 8-bit channels. Positions are fixed point with 10 fractional
// bits: a rubber coordinate c becomes (int)(c * 1024).
//
// The renderers keep no state and never allocate; any thread may call them
// on buffers it owns, and several threads may render disjoint rectangles of
// the same output at once. The high-quality renderers read the rubber cells
// one beyond every pixel of the rectangle; where the rubber has no such
// cells (a border of 0) they repeat the field's edge cells.
//
// Source coordinates are taken within +-1048575 pixels (further values are
// treated as that far), which keeps every fixed-point sum exact.

#include <Rect.h>
#include <SupportDefs.h>

// Bilinear, the fast renderer used while dragging. Prints its time on
// standard output ("RenderRuber lq no mmx") unless render timing is off.
BRect IMP_render_lq(void** inputs, void** outputs, void* parameter);
// Placeholder for a processor-specific form: renders nothing and returns
// (0, 0, 0, 0).
BRect IMP_render_lq_mmx(void** inputs, void** outputs, void* parameter);

// 25 nearest-neighbour samples at thirds of a cell around the pixel,
// weighted toward the centre: the high-quality renderer of the system.
BRect IMP_render_hq_3x3_subpixel_was(void** inputs, void** outputs, void* parameter);
// 9 samples at thirds, averaged (offered; not used by the system).
BRect IMP_render_hq_3x3_subpixel_uas(void** inputs, void** outputs, void* parameter);
// 25 samples at fifths, averaged (offered; not used by the system).
BRect IMP_render_hq_5x5_subpixel_uas(void** inputs, void** outputs, void* parameter);
// Placeholder: renders nothing and returns the requested rectangle.
BRect IMP_render_hq_5x5_subpixel_was(void** inputs, void** outputs, void* parameter);

// Commits a rubber tool's staged cells: every rubber-buffer cell of the
// request whose x is greater than RUBBER_CELL_UNTOUCHED is copied into the
// rubber, and its output pixel, when inside the image, is rendered as by
// IMP_render_lq. Returns the request clipped to the output.
BRect IMP_write_back_and_render(void** inputs, void** outputs, void* parameter);
// The same with a freeze mask: inputs [rubber, rubber buffer, input image,
// mask] (one uint8 per image pixel, 0..255). A written cell inside the image
// moves by (1 - mask / 255) of its staged change: 0 takes the staged cell as
// it is, 255 keeps the rubber cell; border cells take it as it is.
BRect IMP_write_back_frozen_and_render(void** inputs, void** outputs, void* parameter);

// Processor extensions of the platform the system was first written for;
// both are false.
bool HasMMX();
bool HasKatmai();

// Turns the render timing that IMP_render_lq prints on or off for the whole
// process (on by default). Benchmarks turn it off.
void IMP_set_render_timing(bool enabled);
bool IMP_render_timing();

#pragma once

// The rubber deformation primitives: routines that compute new rubber values
// around a brush centre and stage them in the rubber buffer, for
// Matter::WriteBackAndRenderRubber to commit. Each takes (inputs, outputs,
// RDP_Parameters*) and returns the rectangle it processed: every cell of it
// holds either a new value or the untouched marker (x = RUBBER_CELL_UNTOUCHED),
// so the write-back of that rectangle commits exactly the brush's disc.
//
// The disc holds the cells whose integer distance from the brush centre's
// cell (the centre rounded down) is at most R, the brush radius:
// R = (int)(envelope right - envelope left) + 1, bounded by the envelope's
// last sample and by the distance table's radius. The brush strength at
// distance k is envelope sample k.
//
// Lists:
//   RDP_blend_to_id   inputs [rubber, envelope]           outputs [rubber buffer]
//   RDP_move          inputs [rubber, envelope, scratch]  outputs [rubber buffer]
//   RDP_translate     inputs [rubber, envelope, scratch]  outputs [rubber buffer]
//   RDP_twirl         inputs [rubber, envelope, scratch]  outputs [rubber buffer]
//   RDP_zoom          inputs [rubber, envelope, scratch]  outputs [rubber buffer]
//   RDP_push          inputs [rubber, envelope, scratch]  outputs [rubber buffer]
//   RDP_smooth        inputs [rubber, envelope, scratch]  outputs [rubber buffer]
// rubber and rubber buffer are TBC2DBuffers of rubber_t with the same bounds,
// envelope a TBCEnvelopeUL, scratch a float array of at least
// 2 · (R + 1) entries (2 · (table radius + 1) is always enough); RDP_smooth
// needs rdp_smooth_scratch_floats(R, h) entries, 8-byte aligned.
//
// Values (RDP_Parameters::values):
//   RDP_move       [vx, vy]          displacement, at most R / 1.1 long
//   RDP_translate  [vx, vy, limit]   a stroke from the centre to centre + v;
//                                    the content moves by 0.2 · min(|v|, limit)
//   RDP_twirl      [angle]           radians at full strength
//   RDP_zoom       [factor]          at full strength
//   RDP_push       [vx, vy, amount]  a stroke from the centre to centre + v;
//                                    the content beside it moves sideways by
//                                    amount · |v| (at most R / 1.1), to the
//                                    left of the direction of travel on the
//                                    screen for amount > 0, to the right for
//                                    amount < 0
//   RDP_smooth     [amount, h]       amount 0..1 at full strength; h >= 1 the
//                                    half side of the box the mean is taken
//                                    over
//
// A call that can do nothing (no table, no samples, no values or scratch, a
// centre that is not finite, a translation shorter than 0.01) returns
// (0, 0, 0, 0) and stages nothing, but marks buffer cell (0, 0) untouched so
// that a write-back of the returned rectangle changes nothing.
//
// The routines keep no state. The caller serialises calls on one matter.

#include <Rect.h>

#include "ToolExport.h"

// Pulls the rubber towards the identity: a cell c at distance k takes
// e · c + (1 - e) · rubber(c), e = envelope[k].
TOOL_EXPORT BRect RDP_blend_to_id(void** inputs, void** outputs, void* parameter);

// The remaining primitives set each cell to the old rubber sampled
// (bilinearly) at a source position s, or to s itself outside the rubber:
//   move       s = c + v' · e                  v' = v shortened to R / 1.1
//   twirl      s = P + rotate(c - P, angle · e)
//   zoom       s = P + (c - P) · ((factor - 1) · e + 1)
//   translate  s = c - d · e'                  e' = envelope[k'], k' the
//                                              distance from the stroke
TOOL_EXPORT BRect RDP_move(void** inputs, void** outputs, void* parameter);
TOOL_EXPORT BRect RDP_translate(void** inputs, void** outputs, void* parameter);
TOOL_EXPORT BRect RDP_twirl(void** inputs, void** outputs, void* parameter);
TOOL_EXPORT BRect RDP_zoom(void** inputs, void** outputs, void* parameter);

// Moves the content beside a stroke at right angles to it: a cell takes the
// old rubber at c - d · e', d the sideways displacement, e' the envelope at
// the cell's distance from the stroke (as for RDP_translate).
TOOL_EXPORT BRect RDP_push(void** inputs, void** outputs, void* parameter);

// Relaxes the deformation towards the mean of its neighbourhood: with
// s(c) = rubber(c) - c and m(c) the mean of s over the (2h + 1)² box around c
// (cut off at the rubber's edge), a cell takes rubber(c) + w · (m(c) - s(c)),
// w = amount · envelope[k]. An even field (the identity, a uniform shift)
// stays as it is; a weight of 0 keeps the old value exactly.
TOOL_EXPORT BRect RDP_smooth(void** inputs, void** outputs, void* parameter);

// The scratch RDP_smooth needs for radius R and box half side h: the row
// means of the disc's columns over its rows and h more on each side, and a
// running column sum in double.
inline int32 rdp_smooth_scratch_floats(int32 R, int32 h)
{
    return 2 * (2 * R + 1) * (2 * R + 2 * h + 3);
}

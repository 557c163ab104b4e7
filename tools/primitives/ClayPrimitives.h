#pragma once

// The clay deformation primitives: free routines that write one shape into a
// clay field (a float height field described by a TBC2DBuffer, elements at
// the clay grid's half-integer positions) and return the rectangle they
// touched. Each shape add-on carries its own copy and exports it.
//
// All take (inputs, outputs, parameter block). The shape routines never write
// outside the request clipped to the buffer, so a shape partly outside the
// image is cut at the border. They read square roots from the fast math
// tables, which their module fills when it loads.
//
// The routines keep no state; two calls may run at once on different clay
// fields. Callers serialise calls on one field (the document's lock).

#include <Rect.h>
#include <SupportDefs.h>

#include "CDP_EllipsoidParameters.h"
#include "CDP_ScaleneParameters.h"
#include "CDP_TextureParameters.h"
#include "ToolExport.h"

// Presses the cap of an ellipsoid into the clay. inputs[0] is the clay
// TBC2DBuffer; outputs is not read; parameter is a CDP_EllipsoidParameters
// whose rectangle was set by UpdateRectangle(). Returns the clipped rectangle
// walked, or (0, 0, 0, 0) with nothing written for a writing mode other than
// 0 and 1 or an empty footprint (zero depth, a dent deeper than l3, or a
// semi-axis that is not positive).
TOOL_EXPORT BRect CDP_ellipsoid(void** inputs, void** outputs, void* parameter);

// Presses a flat-topped pyramid over a star-shaped polygon into the clay.
// inputs[0] is the clay TBC2DBuffer; outputs is not read; parameter is a
// CDP_ScaleneParameters with its derived arrays computed and its rectangle
// set. Returns the clipped rectangle walked, also when no cell changed.
TOOL_EXPORT BRect CDP_scalene(void** inputs, void** outputs, void* parameter);

// The integer offsets (x, y) with floor(sqrt(x² + y²)) = r, each once, in the
// order of a walk down the columns x = 0..r of the first quadrant, each point
// mirrored as (x, y), (x, −y), (−x, y), (−x, −y) where those differ. Returns
// the count, at most 8·(r + 1): xs and ys must hold that many. r < 0 writes
// nothing and returns 0.
TOOL_EXPORT int32 get_circle(int32 r, int16* xs, int16* ys);

// For every cell of a W × H grid that wraps in both directions, the squared
// distances to the nearest and the second-nearest of number_of_cells sites.
// inputs[0..4]: addresses of the variables holding the site x array, site y
// array (floats, grid coordinates), per-site done flags (uint8) and the ring
// offset arrays x and y (int16, room for 8·(r + 1) entries for the largest
// ring r = (int)sqrt(W² + H²)). outputs[0]: address of the variable holding
// the per-site counters (int32); outputs[1], outputs[2]: the nearest and
// second distance TBC2DBuffers (floats, W × H, the same shape). parameter is
// a CDP_TextureParameters (only number_of_cells is read). Returns the
// nearest buffer's bounds.
TOOL_EXPORT BRect CDP_voronoi_cells(void** inputs, void** outputs, void* parameter);

// Height textures from the two distance grids. inputs[0] is the output clay
// TBC2DBuffer, one column and one row larger than the grids (the extra ones
// repeat the first, so the texture tiles); inputs[1], inputs[2] the nearest
// and second distance buffers; for the general decay inputs[3] is the
// TBCEnvelopeUL profile. Return the output buffer's bounds, or (0, 0, 0, 0)
// with nothing written when the output is too small for the grid.
TOOL_EXPORT BRect CDP_voronoi_texture_square_root_decay(void** inputs, void** outputs,
                                                        void* parameter);
TOOL_EXPORT BRect CDP_voronoi_texture_lizard_skin(void** inputs, void** outputs, void* parameter);
TOOL_EXPORT BRect CDP_voronoi_texture_general_decay(void** inputs, void** outputs, void* parameter);

#pragma once

// Phong shading of the clay relief and the soft shadows it casts.
//
// Shading runs in two stages so that a drag recomputes only what changed:
// per-pixel coefficients (A = diffuse factor times k_d, B = specular factor
// times k_s, and a shadow map laid along the light) are computed from the
// clay, then applied to the picture already in the output image.
//
// Every routine has the processing-routine form: lists of buffer descriptors
// (TBC2DBuffer*) in and out, an SPhRP_Parameters* as parameter, and returns the
// rectangle it processed. None allocates. The _rect forms do the same work on
// the rectangle given instead of the parameters' rectangle and only read the
// parameters, so a whole-image caller may run them on disjoint row bands on
// several threads; the result is bit-identical to one call. The shadow
// computation splits the same way by map rows: prepare the frame once, then
// compute disjoint row ranges.
//
// Conventions: x to the right, y down, clay height toward the viewer. The clay
// has its points at the pixel corners (bounds starting at -0.5); A, B and the
// output have theirs at the pixel centres.

#include <Rect.h>
#include <SupportDefs.h>
#include <clay/Illumination.h>

#include "REFAmbientLightSource.h"
#include "REFDirectionalLightSource.h"
#include "REFMaterialProperties.h"
#include "REFPoint3D.h"
#include "REFRGBColor.h"
#include "SPhRP_Parameters.h"

// Surface coefficients, [clay] -> [A, B]. The rectangle is snapped to whole
// pixels (floor of left and top, ceil of right and bottom) and clipped to A;
// returns it. The hq form lights two triangles per pixel and drops the
// highlight on a crease; the lq form one plane per pixel.
BRect SPhRP_compute_surface_shadeing_coefficients_hq(void** inputs, void** outputs,
                                                     void* parameters);
BRect SPhRP_compute_surface_shadeing_coefficients_lq(void** inputs, void** outputs,
                                                     void* parameters);
BRect SPhRP_compute_surface_shadeing_coefficients_hq_rect(void** inputs, void** outputs,
                                                          const SPhRP_Parameters* parameters,
                                                          BRect rect);
BRect SPhRP_compute_surface_shadeing_coefficients_lq_rect(void** inputs, void** outputs,
                                                          const SPhRP_Parameters* parameters,
                                                          BRect rect);

// Shadow map, [clay] -> [shadow]. Always the whole clay (the parameters'
// rectangle is not read); writes the map's frame into the parameters and
// returns the clay bounds, since every pixel must be shaded again. The map
// buffer must hold at least v * v bytes, v = (int)sqrt((w+1)^2 + (h+1)^2) + 5
// for a w x h image. A light with no horizontal component casts no shadow: the
// map is fully lit (255).
BRect SPhRP_compute_shadow_coefficients(void** inputs, void** outputs, void* parameters);
// The split form: the frame, returning the number of map rows, then any
// partition of [0, rows) into row ranges [firstRow, endRow).
int32 SPhRP_prepare_shadow_frame(void** inputs, SPhRP_Parameters* parameters);
void SPhRP_compute_shadow_rows(void** inputs, void** outputs, const SPhRP_Parameters* parameters,
                               int32 firstRow, int32 endRow);

// Applying the coefficients to the output, in place; the rectangle is snapped
// to whole pixels and clipped to the output, and returned. The fourth byte of
// every pixel is kept.
//   render_surface:            [A, B, output] -> [output]
//   render_shadow:             [shadow, output] -> [output]
//   render_surface_and_shadow: [A, B, shadow, output] -> [output]
// The shadow forms read the frame written by the last shadow computation
// (before the first one the map counts as fully lit); they read up to three
// bytes past a map cell, which the frame a shadow computation writes into its
// v x v buffer always leaves spare.
BRect SPhRP_render_surface(void** inputs, void** outputs, void* parameters);
BRect SPhRP_render_shadow(void** inputs, void** outputs, void* parameters);
BRect SPhRP_render_surface_and_shadow(void** inputs, void** outputs, void* parameters);
BRect SPhRP_render_surface_rect(void** inputs, void** outputs, const SPhRP_Parameters* parameters,
                                BRect rect);
BRect SPhRP_render_shadow_rect(void** inputs, void** outputs, const SPhRP_Parameters* parameters,
                               BRect rect);
BRect SPhRP_render_surface_and_shadow_rect(void** inputs, void** outputs,
                                           const SPhRP_Parameters* parameters, BRect rect);

// Removes isolated specular spikes inside the rectangle, [B] -> [B] (the same
// buffer, filtered in place; see the source for the neighbour order). Not used
// by the system's own render paths.
BRect SPhRP_filter_specular_coefficients(void** inputs, void** outputs, void* parameters);

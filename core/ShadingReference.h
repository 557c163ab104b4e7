#pragma once

// Plain versions of the shading kernels, written for clarity, pixel by pixel
// with direct indexing. The fast routines of Shading.h must match them bit for
// bit; the tests and benchmarks compare the two. Same lists and parameters as
// the routines they mirror.

#include <Rect.h>

class SPhRP_Parameters;

BRect SPhRP_reference_surface_coefficients_hq(void** inputs, void** outputs,
                                              const SPhRP_Parameters* parameters, BRect rect);
BRect SPhRP_reference_surface_coefficients_lq(void** inputs, void** outputs,
                                              const SPhRP_Parameters* parameters, BRect rect);
BRect SPhRP_reference_shadow_coefficients(void** inputs, void** outputs,
                                          SPhRP_Parameters* parameters);
BRect SPhRP_reference_render_surface(void** inputs, void** outputs,
                                     const SPhRP_Parameters* parameters, BRect rect);
BRect SPhRP_reference_render_shadow(void** inputs, void** outputs,
                                    const SPhRP_Parameters* parameters, BRect rect);
BRect SPhRP_reference_render_surface_and_shadow(void** inputs, void** outputs,
                                                const SPhRP_Parameters* parameters, BRect rect);

// Switches the AVX2 forms of the fast routines off (false) or back on where
// the processor has AVX2, so that the tests can hold both forms to the plain
// ones. Not for use while a routine runs on another thread.
void SPhRP_set_vector_kernels(bool enabled);

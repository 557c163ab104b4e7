#pragma once

class DecayFunction;

// The factors by which the '[' and ']' keys shrink and grow the brush.
#define BRUSH_SHRINK_FACTOR 0.8f
#define BRUSH_GROW_FACTOR 1.25f

// Shrinks or grows the reach of a brush profile by factor, keeping its
// shape: a generated profile (linear, sine, exponential) moves both control
// points and is generated again, a freehand one is resampled. The reach
// stays between 2 cells and the profile's last sample. Returns whether the
// profile changed. The caller holds whatever lock guards the profile.
bool resize_brush(DecayFunction* function, float factor);

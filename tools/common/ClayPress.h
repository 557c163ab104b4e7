#pragma once

class Transformer;

// The press of a clay tool: with the primary button alone, no shift key and
// the point inside the image, one Operation at the point (the shape is
// stamped once) and its rectangle invalidated on the canvas. Anything else
// does nothing.
void clay_tool_press(Transformer* tool, float x, float y);

// Whether the shift key is held now.
bool tool_shift_held();

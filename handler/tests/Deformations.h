#pragma once

class Matter;

// The rubber primitives a stroke can be made of.
enum class RubberStroke
{
    twirl,
    zoom,
    move,
};

// One stroke as a warp tool makes it: 25 operations of the primitive from
// (fromX, fromY) to (toX, toY) under the system's default brush profile (a
// raised cosine of radius 50), each committed with WriteBackAndRenderRubber.
// value is the twirl's angle, the zoom's factor or the move's length along
// the stroke.
void rubber_stroke(Matter* matter, RubberStroke kind, float fromX, float fromY, float toX,
                   float toY, float value);

// Deforms the matter's rubber as a user would with the twirl tool: a few
// twirl strokes, some reaching over the image's edges into the border. The
// matter must be at least 300 x 200.
void twirl_strokes(Matter* matter);

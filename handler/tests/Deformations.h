#pragma once

class Matter;

// Deforms the matter's rubber as a user would with the twirl tool: a few
// strokes of RDP_twirl operations (the system's default brush profile, a
// raised cosine of radius 50), each committed with WriteBackAndRenderRubber,
// some reaching over the image's edges into the border. The matter must be
// at least 300 x 200.
void twirl_strokes(Matter* matter);

#pragma once

// The pointer shown while a knob of the illumination editor is turned: a
// ring with a dot, in the 68-byte cursor format (16 x 16, one bit deep, hot
// spot at the centre). Made once, read by any thread.
const unsigned char* knob_cursor();

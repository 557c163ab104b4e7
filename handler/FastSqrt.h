#pragma once

#include <SupportDefs.h>

// Table square roots of the document handler, for the per-pixel loops of its
// controls (the brush editor's preview, the button clay and the clay border).
//
// fastsqrtf keeps 11 bits of the result's mantissa: the exponent is halved
// and the top 11 mantissa bits come from a 4096-entry table indexed by the
// top 11 mantissa bits of the argument (plus 2048 for an odd exponent). It
// answers finite, non-negative arguments only (callers pass sums of squares).
//
// The table is stored filled; build_fastsqrtf_table recomputes it by the same
// rule (and can print it as the source text of the stored table). Any thread
// may read it.

#define FASTSQRTF_TABLE_SIZE 4096

extern "C" {

float fastsqrtf(float x);
// Refills the table; with print, writes it to standard output as source
// text ("static short sqrttab[4096]={" ... "};").
void build_fastsqrtf_table(bool print);
// floor(sqrt(n)) by the bitwise digit method; 0 for n <= 0.
int32 fastsqrti(int32 n);

// The table itself, for tests.
const uint16* fastsqrtf_table();
}

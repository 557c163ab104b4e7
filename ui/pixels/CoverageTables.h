#pragma once

#include <SupportDefs.h>

// Anti-aliasing coverage of a pixel seen through a cone filter of radius 1
// (Gupta-Sproull), read-only data of the library.

// Entry i: coverage, times 256, of a pixel whose centre lies i/255 pixel
// outside a straight edge; 128 on the edge, 0 from 231 on.
extern const int32 gupta_sproull_table_halfplane_precalc255[255];

// Entry i of the table for radius R: coverage, times 255, of a pixel whose
// centre lies R - 1 + i/255 from the centre of a disk of radius R; 255 at 0,
// falling to 0 near 485.
extern const int32 gupta_sproull_table_radius1_precalc255[511];
extern const int32 gupta_sproull_table_radius2_precalc255[511];
extern const int32 gupta_sproull_table_radius3_precalc255[511];
extern const int32 gupta_sproull_table_radius4_precalc255[511];
extern const int32 gupta_sproull_table_radius5_precalc255[511];
extern const int32 gupta_sproull_table_radius6_precalc255[511];
extern const int32 gupta_sproull_table_radius7_precalc255[511];
extern const int32 gupta_sproull_table_radius8_precalc255[511];
extern const int32 gupta_sproull_table_radius9_precalc255[511];
extern const int32 gupta_sproull_table_radius10_precalc255[511];

constexpr int32 kHalfPlaneTableSize = 255;
constexpr int32 kRadiusTableSize = 511;
constexpr int32 kRadiusTableCount = 10;
constexpr int32 kLineTableSize = 192;

// The process's working copy of the half-plane table. The first call makes it
// with `entries` entries, zeroed; later calls return the same copy. Safe from
// any thread. Null for entries <= 0 when no copy exists.
int32* allocate_gupta_sproull_table_halfplane(int32 entries);
// The working copy, or null before it was made.
int32* get_gupta_sproull_table_halfplane();

// With size 255, copies the half-plane table into halfPlane and the addresses
// of the ten radius tables (radius 1 first) into radiusTables; either may be
// null. Other sizes change nothing.
void InitializeGuptaSproull(int32* halfPlane, const int32** radiusTables, int32 size);

// Makes and fills the working copy and the radius-table addresses once per
// process; the host view and the disk routine call it on first use. Safe from
// any thread.
void prepare_gupta_sproull_tables();
// The ten radius tables, radius 1 first, once prepared (null before).
const int32* const* get_gupta_sproull_radius_tables();

// Intensity of an anti-aliased line by distance from it in 1/128 pixel:
// entry i = 255 - floor(255 i / 192).
const int32* get_gupta_sproull_line_table();

#!/usr/bin/env python3
"""Writes ui/pixels/CoverageTableData.cpp, the anti-aliasing coverage tables.

Run from the repository root: python3 ui/pixels/make_coverage_tables.py, then
clang-format -i ui/pixels/CoverageTableData.cpp (the tree keeps the file in its
format; formatted, the output is the file as committed).

A pixel is seen through a cone filter of radius 1 and volume 1 around its
centre, h(r) = 3/pi (1 - r). The coverage of a region is the filter's integral
over it; in polar coordinates around the pixel centre that is
6 * integral_0^1 r (1 - r) arc(r) dr, with arc(r) the fraction of the circle
of radius r inside the region.

- Half-plane table, 255 entries: entry i is the coverage of a pixel whose
  centre lies i/255 outside a straight edge, times 256, rounded.
- Radius tables R = 1..10, 511 entries: entry i is the coverage of a pixel
  whose centre lies at R - 1 + i/255 from the centre of a disk of radius R,
  times 255, rounded.

A few rows are fixed by the interface's published values, which the drawing of
existing controls follows; they are not all what the rule gives (the
half-plane table at 25 and 50, for one), and they win over it.
"""
import math
import os

FIXED_HALF_PLANE = {0: 128, 25: 105, 50: 83, 100: 44, 150: 18, 200: 4, 230: 1, 231: 0}
FIXED_RADIUS = {
    1: {0: 255, 100: 228, 200: 155, 255: 107, 300: 70, 400: 15},
    5: {0: 255, 100: 238, 200: 173, 255: 124, 300: 83, 400: 18},
}


def gauss_legendre(n):
    nodes, weights = [], []
    for i in range(1, n + 1):
        x = math.cos(math.pi * (i - 0.25) / (n + 0.5))
        for _ in range(100):
            p0, p1 = 1.0, x
            for k in range(2, n + 1):
                p0, p1 = p1, ((2 * k - 1) * x * p1 - (k - 1) * p0) / k
            dp = n * (x * p1 - p0) / (x * x - 1)
            dx = p1 / dp
            x -= dx
            if abs(dx) < 1e-15:
                break
        nodes.append(x)
        weights.append(2 / ((1 - x * x) * dp * dp))
    return nodes, weights


NODES, WEIGHTS = gauss_legendre(64)


def integrate(f, a, b):
    # The arc fraction has square-root kinks at the ends of each piece; the
    # cosine substitution gathers the nodes there.
    if b <= a:
        return 0.0
    total = 0.0
    for x, w in zip(NODES, WEIGHTS):
        t = (x + 1) / 2
        r = a + (b - a) * (1 - math.cos(math.pi * t)) / 2
        dr = (b - a) * math.pi * math.sin(math.pi * t) / 2
        total += w * 0.5 * f(r) * dr
    return total


def half_plane(d):
    return 6 * integrate(lambda r: r * (1 - r) * math.acos(min(1.0, d / r)) / math.pi, d, 1.0)


def disk(radius, distance):
    def arc(r):
        if distance == 0:
            return 1.0 if r < radius else 0.0
        c = (distance * distance + r * r - radius * radius) / (2 * distance * r)
        if c <= -1:
            return 1.0
        if c >= 1:
            return 0.0
        return math.acos(c) / math.pi

    cuts = sorted({0.0, 1.0} | {p for p in (abs(distance - radius), distance + radius) if 0 < p < 1})
    return 6 * sum(integrate(lambda r: r * (1 - r) * arc(r), a, b) for a, b in zip(cuts, cuts[1:]))


def rounded(x):
    return int(math.floor(x + 0.5))


def table_text(name, values):
    lines = [f"extern const int32 {name}[{len(values)}] = {{"]
    for start in range(0, len(values), 16):
        lines.append("    " + ", ".join(str(v) for v in values[start:start + 16]) + ",")
    lines.append("};")
    return "\n".join(lines)


def main():
    half = [rounded(half_plane(i / 255) * 256) for i in range(255)]
    for i, v in FIXED_HALF_PLANE.items():
        half[i] = v
    parts = [
        "// Written by ui/pixels/make_coverage_tables.py; edit that script, not this file.",
        "",
        '#include "pixels/CoverageTables.h"',
        "",
        table_text("gupta_sproull_table_halfplane_precalc255", half),
    ]
    for radius in range(1, 11):
        values = [rounded(disk(radius, radius - 1 + i / 255) * 255) for i in range(511)]
        for i, v in FIXED_RADIUS.get(radius, {}).items():
            values[i] = v
        parts.append("")
        parts.append(table_text(f"gupta_sproull_table_radius{radius}_precalc255", values))
    folder = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(folder, "CoverageTableData.cpp"), "w") as out:
        out.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()

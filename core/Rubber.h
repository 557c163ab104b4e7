#pragma once

// One cell of a rubber field: the source position, in input-image pixel
// coordinates, from which the cell's output pixel takes its colour. Plain
// floats; they may lie outside the image (the renderers clamp when sampling).
// The identity rubber holds each cell's own position.
struct rubber_t
{
    float x;
    float y;
};

// A rubber-buffer cell whose x is this value was left alone by the tool that
// filled the buffer: the write-back keeps the rubber cell as it is. Every
// cell whose x is greater was written and is committed.
#define RUBBER_CELL_UNTOUCHED (-200000.0f)

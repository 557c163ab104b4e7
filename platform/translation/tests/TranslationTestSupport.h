#pragma once

#include <memory>
#include <vector>

#include <Bitmap.h>
#include <BitmapStream.h>
#include <DataIO.h>
#include <TranslatorRoster.h>

// Helpers of the translation tests.

// A w x h picture with gradients and, unless smooth, a checker of sharp
// edges, in B_RGB32 (fourth byte 255) or B_RGBA32 (alpha varying over the
// picture). Lossy formats are measured on the smooth one.
std::unique_ptr<BBitmap> make_picture(int32 width, int32 height, color_space space,
                                      bool smooth = false);

// The formats the default roster's translators read (outputs false) or write,
// each as often as a translator offers it, in the roster's order; every call
// to the roster is expected to succeed.
std::vector<translation_format> roster_formats(bool outputs);

// Writes a copy of the bitmap in the format; the bitmap stays the caller's.
status_t write_image(const BBitmap& bitmap, uint32 type, BMallocIO* file);

// Reads an image from the stream's start into a new bitmap.
status_t read_image(BPositionIO* file, std::unique_ptr<BBitmap>* bitmap);

// The bytes as a stream positioned at its start.
std::unique_ptr<BMallocIO> stream_of(const std::vector<uint8>& bytes);
std::vector<uint8> bytes_of(const BMallocIO& stream);

// Largest and mean difference of the colour channels of two equal-sized
// 32-bit bitmaps; the fourth byte compared only when withAlpha.
struct Difference
{
    int32 largest;
    double mean;
};
// With premultiplied, colours are compared as multiplied by their alpha
// (what formats that store premultiplied colour keep).
Difference compare_pixels(const BBitmap& a, const BBitmap& b, bool withAlpha,
                          bool premultiplied = false);

uint32 pixel_at(const BBitmap& bitmap, int32 x, int32 y);

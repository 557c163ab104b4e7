#pragma once

#include <memory>
#include <string>

#include <Bitmap.h>

// Pictures of tests, read through the handler's own image conversion.

// The picture file at path, or null after a test failure naming it.
std::unique_ptr<BBitmap> read_picture(const std::string& path);

// How many pixels of two pictures of one size differ in colour (the fourth
// byte is not compared); -1 when their sizes differ.
int32 differing_pixels(const BBitmap* a, const BBitmap* b);

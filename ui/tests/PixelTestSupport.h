#pragma once

// Small images and recorders shared by the pixel tests.

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "pixels/PixelAlerts.h"
#include "pixels/PixelBuffer.h"

// A w x h image of one value, with padding pixels at the end of each row so
// that routines that confuse width and stride are caught.
struct TestImage
{
    std::vector<uint32> pixels;
    QxPixelBuffer buffer;

    TestImage(int32 width, int32 height, uint32 value = 0, int32 padding = 3)
        : pixels((size_t)(width + padding) * height, value),
          buffer(pixels.data(), width, height, width + padding)
    {
    }
    TestImage(const TestImage& other) : pixels(other.pixels), buffer(other.buffer)
    {
        buffer.bits = pixels.data();
    }
    TestImage& operator=(const TestImage&) = delete;

    uint32& at(int32 x, int32 y) { return pixels[(size_t)y * buffer.stride + x]; }
    uint32 at(int32 x, int32 y) const { return pixels[(size_t)y * buffer.stride + x]; }
    // Only the visible pixels, row after row.
    std::vector<uint32> Visible() const
    {
        std::vector<uint32> out;
        for (int32 y = 0; y < buffer.height; y++)
            for (int32 x = 0; x < buffer.width; x++)
                out.push_back(at(x, y));
        return out;
    }
};

// "" when the two images hold the same pixels, else where they first differ.
inline std::string first_difference(const TestImage& a, const TestImage& b)
{
    char text[120];
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); i++) {
        if (a.pixels[i] != b.pixels[i]) {
            std::snprintf(text, sizeof text, "(%d, %d): %08X instead of %08X",
                          (int)(i % a.buffer.stride), (int)(i / a.buffer.stride), a.pixels[i],
                          b.pixels[i]);
            return text;
        }
    }
    return a.pixels.size() == b.pixels.size() ? "" : "sizes differ";
}

// Pixels whose alpha is 0 or 255 a third of the time each, so that the exact
// ends of the blends are exercised as often as the formula between them.
class PixelSource
{
public:
    explicit PixelSource(uint32 seed) : m_engine(seed) {}

    uint32 Pixel()
    {
        uint32 value = m_engine();
        switch (m_engine() % 3) {
        case 0:
            return value & 0x00FFFFFF;
        case 1:
            return value | 0xFF000000;
        default:
            return value;
        }
    }
    int32 Between(int32 low, int32 high)
    {
        return low + (int32)(m_engine() % (uint32)(high - low + 1));
    }
    float Coordinate(float low, float high)
    {
        return std::uniform_real_distribution<float>(low, high)(m_engine);
    }
    void Fill(TestImage* image)
    {
        for (uint32& p : image->pixels)
            p = Pixel();
    }
    std::vector<uint32> Row(int32 n)
    {
        std::vector<uint32> row((size_t)n);
        for (uint32& p : row)
            p = Pixel();
        return row;
    }

private:
    std::mt19937 m_engine;
};

// Records the alerts shown while it lives.
class AlertRecorder
{
public:
    AlertRecorder() : m_previous(set_pixel_alert_handler(Record)) { Texts().clear(); }
    ~AlertRecorder() { set_pixel_alert_handler(m_previous); }

    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> texts;
        return texts;
    }

private:
    static void Record(const char*, const char* text, const char* button)
    {
        Texts().push_back(std::string(text) + "|" + button);
    }

    pixel_alert_handler m_previous;
};

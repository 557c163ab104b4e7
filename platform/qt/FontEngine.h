#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Font.h>

namespace BPrivate {

// The font engine behind BFont, in the kit's own types: the Qt application
// that owns the engine, the resolution of requested families and styles to
// installed ones, the lists of families and styles, and measuring. Names
// are UTF-8. Every call is thread-safe.

// True when a Qt application with a font engine exists. In a process
// without one it is made here, on demand, when the caller is the process's
// main thread (on the offscreen platform when there is no display); other
// threads get false until then.
bool ensure_font_engine();

// The installed family and style a BFont stands for, after fallback.
struct ResolvedFont
{
    std::string family;
    std::string style;
    bool fixed = false;
};

// Cached per requested family and style. Without a font engine the request
// comes back unchanged.
ResolvedFont resolve_font(const char* family, const char* style);

// The installed families, sorted without regard to case; empty without a
// font engine. reread_font_families() answers whether the list changed and,
// unless checkOnly, takes the new list and forgets every resolution.
std::vector<std::string> font_families();
bool reread_font_families(bool checkOnly);

// The styles installed for a family, in the engine's order; empty for a
// family not installed. Needs ensure_font_engine() to have answered true,
// as do the two calls below.
std::vector<std::string> font_styles(const std::string& family);

// What the engine says of one installed style: its weight (negative when it
// does not know), whether it slants, whether it is fixed-pitch.
struct StyleFacts
{
    int weight = -1;
    bool italic = false;
    bool fixed = false;
};
StyleFacts style_facts(const std::string& family, const std::string& style);
// Whether the family's regular style is fixed-pitch.
bool family_is_fixed(const std::string& family);

// The measures of one BFont, in pixels at the font's size (fractional sizes
// scaled from the whole size that draws them). Made without a font engine
// (ensure_font_engine() false), every measure is 0. Use it on one thread.
class FontMeasures
{
public:
    explicit FontMeasures(const BFont& font);
    ~FontMeasures();
    FontMeasures(const FontMeasures&) = delete;
    FontMeasures& operator=(const FontMeasures&) = delete;

    bool Ready() const { return m_metrics != nullptr; }
    // The advance of length bytes of UTF-8 text.
    double Advance(const char* text, int32 length) const;
    double Ascent() const;
    double Descent() const;
    double Leading() const; // may be negative
    double MinLeftBearing() const;
    double MaxWidth() const;

private:
    struct Metrics;
    std::unique_ptr<Metrics> m_metrics;
};

} // namespace BPrivate

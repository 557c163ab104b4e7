// QxBitmapView::RenderString: text drawn through a view into a scratch bitmap
// and copied out with its glyph coverage as alpha.

#include <Bitmap.h>
#include <Font.h>
#include <View.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PixelOperations.h"
#include "QxBitmapView.h"

namespace {

// Room around the measured box for antialiased edges and for glyphs that
// overhang their advance (italics, rotation).
constexpr float kMargin = 2;

struct TextLine
{
    std::string text;
    float width;
};

// Where each line's baseline starts inside the text bitmap, and its size.
struct TextLayout
{
    std::vector<TextLine> lines;
    std::vector<BPoint> origins;
    int32 width = 1;
    int32 height = 1;
};

TextLayout lay_out(const char* text, const BFont& font)
{
    TextLayout layout;
    std::string all = text != nullptr ? text : "";
    size_t start = 0;
    while (true) {
        size_t end = all.find('\n', start);
        std::string line =
            all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        layout.lines.push_back(TextLine{line, font.StringWidth(line.c_str())});
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    font_height height;
    font.GetHeight(&height);
    float lineHeight = std::ceil(height.ascent + height.descent + height.leading);
    // The text's own frame: along the baseline, and down to the next line.
    double angle = font.Rotation() * M_PI / 180.0;
    double alongX = std::cos(angle), alongY = -std::sin(angle);
    double downX = std::sin(angle), downY = std::cos(angle);
    double left = 1e30, top = 1e30, right = -1e30, bottom = -1e30;
    for (size_t i = 0; i < layout.lines.size(); i++) {
        double lineOffset = (double)i * lineHeight;
        double width = layout.lines[i].width;
        for (double u : {0.0, width}) {
            for (double v : {(double)-height.ascent, (double)height.descent}) {
                double x = u * alongX + (v + lineOffset) * downX;
                double y = u * alongY + (v + lineOffset) * downY;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    }
    // Whole pixels with the margin on every side; baselines sit on pixel rows.
    double originX = kMargin - std::floor(left);
    double originY = kMargin - std::floor(top) - 1;
    layout.width = std::max<int32>(1, (int32)(std::ceil(right) - std::floor(left) + 2 * kMargin));
    layout.height = std::max<int32>(1, (int32)(std::ceil(bottom) - std::floor(top) + 2 * kMargin));
    for (size_t i = 0; i < layout.lines.size(); i++) {
        double lineOffset = (double)i * lineHeight;
        layout.origins.push_back(BPoint((float)std::round(originX + lineOffset * downX),
                                        (float)std::round(originY + lineOffset * downY)));
    }
    return layout;
}

// The scratch bitmap and its drawing view, kept for the life of the process
// and replaced by a larger one when a text does not fit.
class Scratch
{
public:
    std::mutex lock;

    // The scratch at least width x height; null when none can be made.
    BBitmap* Fit(int32 width, int32 height)
    {
        if (m_bitmap != nullptr && m_width >= width && m_height >= height)
            return m_bitmap.get();
        int32 newWidth = std::max(width, std::max<int32>(m_width, 400));
        int32 newHeight = std::max(height, std::max<int32>(m_height, 200));
        auto bitmap =
            std::make_unique<BBitmap>(BRect(0, 0, newWidth - 1, newHeight - 1), B_RGB32, true);
        if (!bitmap->IsValid())
            return nullptr;
        m_view = new BView(bitmap->Bounds(), "RenderString", B_FOLLOW_NONE, 0);
        bitmap->AddChild(m_view);
        m_bitmap = std::move(bitmap);
        m_width = newWidth;
        m_height = newHeight;
        return m_bitmap.get();
    }

    BView* View() const { return m_view; }

private:
    std::unique_ptr<BBitmap> m_bitmap;
    BView* m_view = nullptr; // owned by the bitmap
    int32 m_width = 0;
    int32 m_height = 0;
};

Scratch& scratch()
{
    // Never destroyed: renderings may run while the process exits.
    static Scratch* s_scratch = new Scratch;
    return *s_scratch;
}

} // namespace

BBitmap* QxBitmapView::RenderString(const char* text, const void* /*runs*/, const BFont* font,
                                    QxColor color)
{
    BFont used(font != nullptr ? *font : *be_plain_font);
    TextLayout layout = lay_out(text, used);
    auto result =
        std::make_unique<BBitmap>(BRect(0, 0, layout.width - 1, layout.height - 1), B_RGB32);
    if (!result->IsValid())
        return nullptr;

    Scratch& shared = scratch();
    std::lock_guard<std::mutex> guard(shared.lock);
    BBitmap* canvas = shared.Fit(layout.width, layout.height);
    if (canvas == nullptr || !canvas->Lock())
        return nullptr;
    BRect box(0, 0, layout.width - 1, layout.height - 1);
    // The colour at alpha 1 marks what the text leaves untouched.
    QxColor mark = color;
    mark.alpha = 1;
    FillRectangle(canvas, box, mark, B_OP_COPY);
    BView* view = shared.View();
    view->SetFont(&used);
    view->SetHighColor(color);
    view->SetDrawingMode(B_OP_OVER);
    for (size_t i = 0; i < layout.lines.size(); i++) {
        if (!layout.lines[i].text.empty())
            view->DrawString(layout.lines[i].text.c_str(), layout.origins[i]);
    }
    view->Sync();

    const uint8* from = (const uint8*)canvas->Bits();
    uint8* to = (uint8*)result->Bits();
    for (int32 y = 0; y < layout.height; y++) {
        const uint32* source = (const uint32*)(from + (size_t)y * canvas->BytesPerRow());
        uint32* destination = (uint32*)(to + (size_t)y * result->BytesPerRow());
        for (int32 x = 0; x < layout.width; x++) {
            uint32 pixel = source[x];
            destination[x] = (pixel >> 24) == 1 ? pixel & 0x00FFFFFF : pixel;
        }
    }
    canvas->Unlock();
    return result.release();
}

void QxBitmapView::RenderString(BBitmap* bitmap, BRect clip, BPoint position, const char* text,
                                const void* runs, const BFont* font, QxColor color)
{
    std::unique_ptr<BBitmap> rendered(RenderString(text, runs, font, color));
    if (rendered != nullptr)
        OverlayBitmap(bitmap, clip, rendered.get(), position, BPoint(0, 0), B_OP_COPY);
}

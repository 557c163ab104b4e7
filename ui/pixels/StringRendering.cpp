// QxBitmapView::RenderString: text drawn through a view into a scratch bitmap
// and copied out with its glyph coverage as alpha.

#include <Bitmap.h>
#include <Font.h>
#include <TextView.h>
#include <View.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/QxBitmapView.h"
#include "pixels/PixelOperations.h"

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

// Locks the scratch, at least width x height, with that box marked by the
// colour at alpha 1: what the text leaves untouched keeps alpha 1.
BBitmap* begin_rendering(Scratch& shared, int32 width, int32 height, QxColor color)
{
    BBitmap* canvas = shared.Fit(width, height);
    if (canvas == nullptr || !canvas->Lock())
        return nullptr;
    QxColor mark = color;
    mark.alpha = 1;
    QxBitmapView::FillRectangle(canvas, BRect(0, 0, width - 1, height - 1), mark, B_OP_COPY);
    return canvas;
}

// Copies the box out of the scratch, the marked pixels made transparent, and
// unlocks it.
BBitmap* finish_rendering(BBitmap* canvas, int32 width, int32 height)
{
    auto result = std::make_unique<BBitmap>(BRect(0, 0, width - 1, height - 1), B_RGB32);
    if (result->IsValid()) {
        const uint8* from = (const uint8*)canvas->Bits();
        uint8* to = (uint8*)result->Bits();
        for (int32 y = 0; y < height; y++) {
            const uint32* source = (const uint32*)(from + (size_t)y * canvas->BytesPerRow());
            uint32* destination = (uint32*)(to + (size_t)y * result->BytesPerRow());
            for (int32 x = 0; x < width; x++) {
                uint32 pixel = source[x];
                destination[x] = (pixel >> 24) == 1 ? pixel & 0x00FFFFFF : pixel;
            }
        }
    }
    canvas->Unlock();
    return result->IsValid() ? result.release() : nullptr;
}

// Styled text: a non-editable, non-selectable, non-wrapping text view lays
// out and draws every line with its runs' fonts and colours.
BBitmap* render_styled(const char* text, const text_run_array* styles, QxColor color)
{
    const float kRoom = 16383;
    auto textView = std::make_unique<BTextView>(BRect(0, 0, kRoom, kRoom), "textview",
                                                BRect(kMargin, kMargin, kRoom, kRoom),
                                                B_FOLLOW_NONE, B_WILL_DRAW);
    textView->SetStylable(true);
    textView->MakeEditable(false);
    textView->MakeSelectable(false);
    textView->SetWordWrap(false);
    textView->SetViewColor(B_TRANSPARENT_COLOR);
    textView->SetText(text != nullptr ? text : "", styles);
    float preferredWidth = 0, preferredHeight = 0;
    textView->GetPreferredSize(&preferredWidth, &preferredHeight);
    int32 width = std::max<int32>(1, (int32)std::ceil(preferredWidth));
    int32 height = std::max<int32>(1, (int32)std::ceil(preferredHeight));

    Scratch& shared = scratch();
    std::lock_guard<std::mutex> guard(shared.lock);
    BBitmap* canvas = begin_rendering(shared, width, height, color);
    if (canvas == nullptr)
        return nullptr;
    BTextView* drawing = textView.release();
    canvas->AddChild(drawing);
    drawing->Draw(BRect(0, 0, width - 1, height - 1));
    drawing->Sync();
    canvas->RemoveChild(drawing);
    delete drawing;
    return finish_rendering(canvas, width, height);
}

} // namespace

BBitmap* QxBitmapView::RenderString(const char* text, const void* runs, const BFont* font,
                                    QxColor color)
{
    if (runs != nullptr) {
        text_run_array* styles = BTextView::UnflattenRunArray(runs);
        // Unreadable runs: the text in the given font and colour.
        if (styles != nullptr) {
            BBitmap* styled = render_styled(text, styles, color);
            BTextView::FreeRunArray(styles);
            return styled;
        }
    }
    BFont used(font != nullptr ? *font : *be_plain_font);
    TextLayout layout = lay_out(text, used);
    Scratch& shared = scratch();
    std::lock_guard<std::mutex> guard(shared.lock);
    BBitmap* canvas = begin_rendering(shared, layout.width, layout.height, color);
    if (canvas == nullptr)
        return nullptr;
    BView* view = shared.View();
    view->SetFont(&used);
    view->SetHighColor(color);
    view->SetDrawingMode(B_OP_OVER);
    for (size_t i = 0; i < layout.lines.size(); i++) {
        if (!layout.lines[i].text.empty())
            view->DrawString(layout.lines[i].text.c_str(), layout.origins[i]);
    }
    view->Sync();
    return finish_rendering(canvas, layout.width, layout.height);
}

void QxBitmapView::RenderString(BBitmap* bitmap, BRect clip, BPoint position, const char* text,
                                const void* runs, const BFont* font, QxColor color)
{
    std::unique_ptr<BBitmap> rendered(RenderString(text, runs, font, color));
    if (rendered != nullptr)
        OverlayBitmap(bitmap, clip, rendered.get(), position, BPoint(0, 0), B_OP_COPY);
}

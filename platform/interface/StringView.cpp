/*
 * Draws a single line of text from a copy the view owns. The text and alignment come from the
 * constructor, an archive or the setters, and the setters request a redraw. A null text is
 * allowed: it draws nothing, measures as an empty string and is left out of the archive.
 */
#include "StringView.h"

#include <cstdlib>
#include <cstring>

#include <Message.h>

B_REGISTER_ARCHIVABLE(BStringView);

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
                         uint32 flags)
    : BView(frame, name, resizingMode, flags | B_WILL_DRAW), m_text(text ? strdup(text) : nullptr)
{
}

BStringView::BStringView(BMessage* archive) : BView(archive)
{
    if (archive == nullptr)
        return;
    const char* text;
    // The found string belongs to the message, so the view makes its own copy.
    if (archive->FindString("_text", &text) == B_OK)
        m_text = strdup(text);
    m_alignment = alignment(archive->GetInt32("_align", B_ALIGN_LEFT));
}

BStringView::~BStringView()
{
    free(m_text);
}

BArchivable* BStringView::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BStringView"))
        return nullptr;
    return new BStringView(archive);
}

status_t BStringView::Archive(BMessage* archive, bool deep) const
{
    status_t result = BView::Archive(archive, deep);
    if (result != B_OK)
        return result;
    // Names this class in the archive so that Instantiate() accepts it.
    archive->ReplaceString("class", "BStringView");
    if (m_text)
        archive->AddString("_text", m_text);
    archive->AddInt32("_align", m_alignment);
    return B_OK;
}

void BStringView::AttachedToWindow()
{
    // Takes the parent's background so the label blends in; the low colour matches it for the
    // text's anti-aliased edges.
    if (Parent() != nullptr) {
        SetViewColor(Parent()->ViewColor());
        SetLowColor(Parent()->ViewColor());
    }
}

void BStringView::Draw(BRect)
{
    if (m_text == nullptr)
        return;
    font_height height;
    GetFontHeight(&height);
    BRect bounds = Bounds();
    float width = StringWidth(m_text);
    float x = bounds.left;
    if (m_alignment == B_ALIGN_RIGHT)
        x = bounds.right - width;
    else if (m_alignment == B_ALIGN_CENTER)
        x = bounds.left + (bounds.Width() - width) / 2;
    // Gives the baseline that centres the text vertically. Height 19, ascent 12 and descent 3 give
    // 14, so the glyphs span 2 to 17.
    float y = bounds.top + (bounds.Height() + height.ascent - height.descent) / 2;
    DrawString(m_text, BPoint(x, y));
}

void BStringView::GetPreferredSize(float* width, float* height)
{
    font_height metrics;
    GetFontHeight(&metrics);
    if (width)
        *width = StringWidth(m_text ? m_text : "");
    if (height)
        *height = metrics.ascent + metrics.descent + metrics.leading;
}

void BStringView::SetText(const char* text)
{
    free(m_text);
    m_text = text ? strdup(text) : nullptr;
    Invalidate();
}

void BStringView::SetAlignment(alignment flag)
{
    m_alignment = flag;
    Invalidate();
}

/*
 * Declares a view that holds its own copy of a string and an alignment, both used when it draws.
 */
#pragma once

#include <View.h>

// One line of text, drawn in the view's font and high colour.
class BStringView : public BView
{
public:
    BStringView(BRect frame, const char* name, const char* text,
                uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP, uint32 flags = B_WILL_DRAW);
    explicit BStringView(BMessage* archive);
    virtual ~BStringView();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);
    virtual void GetPreferredSize(float* width, float* height);

    void SetText(const char* text);
    // Points into the view's own copy, so the pointer is dead after the next SetText(); null when
    // no text is set.
    const char* Text() const { return m_text; }
    void SetAlignment(alignment flag);
    alignment Alignment() const { return m_alignment; }

private:
    // Allocated with strdup and released with free(), never delete; null means no text.
    char* m_text = nullptr;
    alignment m_alignment = B_ALIGN_LEFT;
};

#pragma once

#include <string>
#include <vector>

#include <Font.h>
#include <View.h>

struct text_run
{
    int32 offset; // byte offset where the run starts
    BFont font;
    rgb_color color;
};

struct text_run_array
{
    int32 count;
    text_run runs[1];
};

// Text with styles, drawn by the layer and edited from the window's key
// messages (so window filters see every key first). Text is UTF-8; offsets
// are byte offsets. A stylable view keeps runs of font and colour; a plain
// one has one style. Editing: characters, Backspace, Delete, arrows, Home,
// End, Ctrl+A (all), Ctrl+C, Ctrl+X, Ctrl+V (the system clipboard), mouse
// selection. A view in a bitmap that accepts views draws there too.
//
// Flattened run arrays (FlattenRunArray) are the layer's own bytes:
// 'Ali!', count, then per run offset, family, style, size, shear,
// rotation, face, flags and colour, little-endian.
class BTextView : public BView
{
public:
    BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
              uint32 flags = B_WILL_DRAW | B_PULSE_NEEDED);
    BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
              const rgb_color* initialColor, uint32 resizingMode, uint32 flags);
    explicit BTextView(BMessage* archive);
    virtual ~BTextView();

    static BArchivable* Instantiate(BMessage* archive);
    virtual status_t Archive(BMessage* archive, bool deep = true) const;

    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    virtual void MouseUp(BPoint where);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void MakeFocus(bool focus = true);
    virtual void WindowActivated(bool active);
    virtual void FrameResized(float width, float height);
    virtual void MessageReceived(BMessage* message);
    virtual void GetPreferredSize(float* width, float* height);

    void SetText(const char* text, const text_run_array* runs = nullptr);
    void SetText(const char* text, int32 length, const text_run_array* runs = nullptr);
    void Insert(const char* text, const text_run_array* runs = nullptr);
    void Insert(const char* text, int32 length, const text_run_array* runs = nullptr);
    void Insert(int32 offset, const char* text, int32 length, const text_run_array* runs = nullptr);
    void Delete();
    void Delete(int32 start, int32 end);
    const char* Text() const { return m_text.c_str(); }
    int32 TextLength() const { return int32(m_text.size()); }
    void GetText(int32 offset, int32 length, char* buffer) const;
    uint8 ByteAt(int32 offset) const;
    int32 CountLines() const;
    int32 CurrentLine() const;
    float LineHeight(int32 lineNumber = 0) const;
    float TextHeight(int32 startLine, int32 endLine) const;

    void Select(int32 start, int32 end);
    void SelectAll();
    void GetSelection(int32* start, int32* end) const;
    void ScrollToSelection();
    void ScrollToOffset(int32 offset);
    int32 OffsetAt(BPoint point) const;
    BPoint PointAt(int32 offset, float* height = nullptr) const;

    void SetStylable(bool stylable) { m_stylable = stylable; }
    bool IsStylable() const { return m_stylable; }
    void SetFontAndColor(const BFont* font, uint32 mode = B_FONT_ALL,
                         const rgb_color* color = nullptr);
    void SetFontAndColor(int32 start, int32 end, const BFont* font, uint32 mode = B_FONT_ALL,
                         const rgb_color* color = nullptr);
    void GetFontAndColor(int32 offset, BFont* font, rgb_color* color = nullptr) const;
    void SetRunArray(int32 start, int32 end, const text_run_array* runs);
    // A new run array for [start, end) that the caller frees with
    // FreeRunArray.
    text_run_array* RunArray(int32 start, int32 end, int32* length = nullptr) const;

    void MakeEditable(bool editable = true);
    bool IsEditable() const { return m_editable; }
    void MakeSelectable(bool selectable = true);
    bool IsSelectable() const { return m_selectable; }
    void SetWordWrap(bool wrap);
    bool DoesWordWrap() const { return m_wrap; }
    void SetAlignment(alignment flag);
    alignment Alignment() const { return m_alignment; }
    void SetAutoindent(bool state) { m_autoindent = state; }
    bool DoesAutoindent() const { return m_autoindent; }
    void SetMaxBytes(int32 max) { m_max_bytes = max; }
    int32 MaxBytes() const { return m_max_bytes; }
    void DisallowChar(uint32 character);
    void AllowChar(uint32 character);
    void SetTextRect(BRect rect);
    BRect TextRect() const { return m_text_rect; }
    void SetInsets(float left, float top, float right, float bottom);
    void MakeResizable(bool resize, BView* resizeView = nullptr);

    void Cut();
    void Copy();
    void Paste();
    void Clear() { Delete(); }

    static text_run_array* AllocRunArray(int32 entryCount, int32* outSize = nullptr);
    static text_run_array* CopyRunArray(const text_run_array* source, int32 countDelta = 0);
    static void FreeRunArray(text_run_array* array);
    static void* FlattenRunArray(const text_run_array* runArray, int32* size = nullptr);
    static text_run_array* UnflattenRunArray(const void* data, int32* size = nullptr);

protected:
    // Called after every change of the text, with the window locked.
    virtual void InsertText(const char* text, int32 length, int32 offset,
                            const text_run_array* runs);
    virtual void DeleteText(int32 fromOffset, int32 toOffset);
    // Whether the view accepts a typed character (after DisallowChar and
    // MaxBytes).
    virtual bool AcceptsChar(uint32 character) const;

private:
    struct Style
    {
        BFont font;
        rgb_color color;
    };
    struct Line
    {
        int32 start;
        int32 end; // past the last byte, the newline excluded
        float top;
        float ascent;
        float height;
        float width;
    };

    void init_text(BRect textRect, const BFont* font, const rgb_color* color);
    uint16 style_id(const BFont& font, rgb_color color);
    void insert_bytes(int32 offset, const char* text, int32 length, const text_run_array* runs);
    void layout() const;
    float segment_width(int32 start, int32 end, float x) const;
    float line_left(const Line& line) const;
    float x_of(const Line& line, int32 offset) const;
    int32 line_of(int32 offset) const;
    void draw_line(const Line& line, BRect update);
    void replace_selection(const char* text, int32 length);
    int32 previous_offset(int32 offset) const;
    int32 next_offset(int32 offset) const;
    void changed();

    std::string m_text;
    // One style id per byte; styles are shared.
    std::vector<Style> m_styles;
    std::vector<uint16> m_style_of;
    uint16 m_null_style = 0;
    mutable std::vector<Line> m_lines;
    mutable bool m_layout_valid = false;
    std::vector<uint32> m_disallowed;
    BRect m_text_rect;
    float m_tab_width = 28;
    int32 m_selection_start = 0;
    int32 m_selection_end = 0;
    int32 m_anchor = 0;
    int32 m_max_bytes = INT32_MAX;
    alignment m_alignment = B_ALIGN_LEFT;
    bool m_stylable = false;
    bool m_editable = true;
    bool m_selectable = true;
    bool m_wrap = true;
    bool m_autoindent = false;
    bool m_tracking = false;
};

// BTextView: layout in lines, drawing, keyboard and mouse editing, the
// clipboard.

#include "TextView.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <Message.h>
#include <Window.h>

#include "NativeServices.h"

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx: in C3 A9 the second byte
// matches and the first does not.
bool is_continuation(char c)
{
    return (uint8(c) & 0xc0) == 0x80;
}

} // namespace

// Width of [start, end) drawn from x (tabs go to the next tab stop).
float BTextView::segment_width(int32 start, int32 end, float x) const
{
    // Tab stops count from the start of the measured segment, so callers that need positions in a
    // line measure from line.start, not from the middle.
    float origin = x;
    int32 run = start;
    while (run < end) {
        uint16 id = m_style_of[size_t(run)];
        int32 stop = run;
        // A piece ends at a style change or a tab, since each piece is measured with one font.
        while (stop < end && m_style_of[size_t(stop)] == id && m_text[size_t(stop)] != '\t')
            stop++;
        if (stop > run) {
            x += m_styles[id].font.StringWidth(m_text.data() + run, stop - run);
            run = stop;
        }
        if (run < end && m_text[size_t(run)] == '\t') {
            // Always moves on by at least a little: with stops every 28, a tab at 30 goes to 56,
            // and one exactly at 28 also goes to 56.
            x = (std::floor((x - origin) / m_tab_width) + 1) * m_tab_width + origin;
            run++;
        }
    }
    return x - origin;
}

// Rebuilds m_lines on demand from the text, styles, text rectangle and wrap setting. While
// m_layout_valid is set it returns at once, so whatever changes one of those must clear the flag.
// Methods that read m_lines rely on this having run first.
void BTextView::layout() const
{
    if (m_layout_valid)
        return;
    m_layout_valid = true;
    m_lines.clear();
    float wrapWidth = m_text_rect.Width();
    float top = m_text_rect.top;
    auto measure_line = [&](Line& line) {
        font_height height;
        // An empty line has no byte to take a style from, so it uses that of the newline before
        // it; an empty text uses m_null_style. Its height, and so the caret's, comes from that
        // style.
        uint16 id = line.start < TextLength() ? m_style_of[size_t(line.start)] : m_null_style;
        if (line.start > 0 && line.start == line.end && line.start <= TextLength())
            id = m_style_of[size_t(line.start - 1)];
        m_styles[id].font.GetHeight(&height);
        float ascent = height.ascent, below = height.descent + height.leading;
        // The tallest ascent and the deepest part below the baseline may come from different
        // styles, so they are gathered separately and all styles share one baseline.
        for (int32 i = line.start; i < line.end; i++) {
            m_styles[m_style_of[size_t(i)]].font.GetHeight(&height);
            ascent = std::max(ascent, height.ascent);
            below = std::max(below, height.descent + height.leading);
        }
        line.top = top;
        // Rounded up to whole pixels: an ascent of 9.3 with 3.1 below gives ascent 10 and height
        // 13.
        line.ascent = std::ceil(ascent);
        line.height = std::ceil(ascent + below);
        line.width = const_cast<BTextView*>(this)->segment_width(line.start, line.end, 0);
        top += line.height;
        m_lines.push_back(line);
    };
    int32 start = 0;
    int32 length = TextLength();
    // Runs at least once, so even an empty text has one line and m_lines[0] exists. A text ending
    // in a newline gets a last empty line: "a" and a newline give [0,1) and [2,2).
    while (true) {
        int32 end = start;
        while (end < length && m_text[size_t(end)] != '\n')
            end++;
        // Break the paragraph [start, end) into lines that fit.
        int32 lineStart = start;
        while (m_wrap && wrapWidth > 0 && lineStart < end &&
               segment_width(lineStart, end, 0) > wrapWidth) {
            // Finds the last space up to which the text still fits. The search starts one byte in,
            // so a leading space cannot produce an empty line.
            int32 breakAt = -1;
            for (int32 i = lineStart + 1; i < end; i++) {
                if (m_text[size_t(i)] == ' ' && segment_width(lineStart, i, 0) <= wrapWidth)
                    breakAt = i;
                else if (m_text[size_t(i)] == ' ')
                    break;
            }
            // Without a usable space lineStart could not move on and the loop would not end; the
            // rest is added as one line below.
            if (breakAt < 0)
                break;
            Line line{lineStart, breakAt, 0, 0, 0, 0};
            measure_line(line);
            // The space at the break belongs to neither line: "one two" broken at 3 gives [0,3)
            // and [4,7).
            lineStart = breakAt + 1;
        }
        Line line{lineStart, end, 0, 0, 0, 0};
        measure_line(line);
        if (end >= length)
            break;
        start = end + 1;
    }
}

int32 BTextView::CountLines() const
{
    layout();
    return int32(m_lines.size());
}

int32 BTextView::line_of(int32 offset) const
{
    layout();
    for (size_t i = 0; i < m_lines.size(); i++) {
        if (offset <= m_lines[i].end)
            return int32(i);
    }
    return int32(m_lines.size()) - 1;
}

int32 BTextView::CurrentLine() const
{
    return line_of(m_selection_start);
}

// A line number out of range gives the height of the first line.
float BTextView::LineHeight(int32 lineNumber) const
{
    layout();
    if (lineNumber < 0 || lineNumber >= int32(m_lines.size()))
        return m_lines.empty() ? 0 : m_lines[0].height;
    return m_lines[size_t(lineNumber)].height;
}

// endLine is included, and both ends are limited to the lines there are; a start after the end
// gives 0.
float BTextView::TextHeight(int32 startLine, int32 endLine) const
{
    layout();
    float total = 0;
    for (int32 i = std::max(startLine, int32(0)); i <= std::min(endLine, int32(m_lines.size()) - 1);
         i++)
        total += m_lines[size_t(i)].height;
    return total;
}

float BTextView::line_left(const Line& line) const
{
    // Room left over in the text rectangle: with width 200 and a line of 150, right alignment
    // shifts by 50 and centring by 25. A line wider than the rectangle starts at its left edge.
    float room = m_text_rect.Width() - line.width;
    if (m_alignment == B_ALIGN_RIGHT)
        return m_text_rect.left + std::max(room, 0.0f);
    if (m_alignment == B_ALIGN_CENTER)
        return m_text_rect.left + std::max(room / 2, 0.0f);
    return m_text_rect.left;
}

float BTextView::x_of(const Line& line, int32 offset) const
{
    return line_left(line) + segment_width(line.start, std::min(offset, line.end), 0);
}

// Gives the top left of the caret place, not the baseline. The offset is limited to the text
// first, and layout() leaves at least one line to index.
BPoint BTextView::PointAt(int32 offset, float* height) const
{
    layout();
    offset = std::clamp(offset, int32(0), TextLength());
    const Line& line = m_lines[size_t(line_of(offset))];
    if (height)
        *height = line.height;
    return BPoint(x_of(line, offset), line.top);
}

int32 BTextView::OffsetAt(BPoint point) const
{
    layout();
    size_t index = 0;
    // A point above the text falls on the first line and one below it on the last.
    while (index + 1 < m_lines.size() && point.y >= m_lines[index].top + m_lines[index].height)
        index++;
    const Line& line = m_lines[index];
    int32 best = line.start;
    float left = line_left(line);
    for (int32 offset = line.start; offset <= line.end; offset = next_offset(offset)) {
        float x = left + segment_width(line.start, offset, 0);
        if (x > point.x) {
            float previous = left + segment_width(line.start, best, 0);
            // Picks the nearer edge of the character hit: with edges at 10 and 20, x = 14 gives
            // the left offset and x = 15 the right one.
            return point.x - previous < x - point.x ? best : offset;
        }
        best = offset;
        // At the end of the text next_offset gives the same offset again, so without this the loop
        // would not end.
        if (offset == line.end)
            break;
    }
    return best;
}

// Steps back over whole characters: in the bytes 61 C3 A9, offset 3 goes to 1, not into the middle
// of the second character. next_offset does the same forwards.
int32 BTextView::previous_offset(int32 offset) const
{
    if (offset <= 0)
        return 0;
    offset--;
    while (offset > 0 && is_continuation(m_text[size_t(offset)]))
        offset--;
    return offset;
}

int32 BTextView::next_offset(int32 offset) const
{
    if (offset >= TextLength())
        return TextLength();
    offset++;
    while (offset < TextLength() && is_continuation(m_text[size_t(offset)]))
        offset++;
    return offset;
}

void BTextView::draw_line(const Line& line, BRect update)
{
    if (line.top > update.bottom || line.top + line.height < update.top)
        return;
    float left = line_left(line);
    float baseline = line.top + line.ascent - 1;
    // Selection behind the text.
    int32 from = std::max(m_selection_start, line.start);
    int32 to = std::min(m_selection_end, line.end);
    // The second case is a selection that holds only this line's break. It is painted too, so
    // selected empty lines show.
    if (m_selectable && m_selection_start != m_selection_end && from <= to &&
        (from < to || (m_selection_end > line.end && from == line.end))) {
        float x1 = left + segment_width(line.start, from, 0);
        float x2 = left + segment_width(line.start, to, 0);
        // A selection that goes on past this line is painted to the right edge of the text
        // rectangle.
        if (m_selection_end > line.end)
            x2 = std::max(x2, m_text_rect.right);
        bool active = IsFocus() && Window() && Window()->IsActive();
        SetHighColor(active ? make_color(160, 190, 240) : make_color(210, 210, 210));
        // Rectangle edges are inclusive, hence the - 1: a line of height 13 at top 0 covers rows 0
        // to 12.
        FillRect(BRect(x1, line.top, x2, line.top + line.height - 1));
    }
    // Splits the line into the same pieces as segment_width, so the drawn text agrees with the
    // caret and with OffsetAt. Change both together.
    float x = left;
    int32 run = line.start;
    while (run < line.end) {
        uint16 id = m_style_of[size_t(run)];
        int32 stop = run;
        while (stop < line.end && m_style_of[size_t(stop)] == id && m_text[size_t(stop)] != '\t')
            stop++;
        if (stop > run) {
            SetFont(&m_styles[id].font);
            SetHighColor(m_styles[id].color);
            DrawString(m_text.data() + run, stop - run, BPoint(x, baseline));
            x += m_styles[id].font.StringWidth(m_text.data() + run, stop - run);
            run = stop;
        }
        if (run < line.end && m_text[size_t(run)] == '\t') {
            x = left + segment_width(line.start, run + 1, 0);
            run++;
        }
    }
}

void BTextView::Draw(BRect updateRect)
{
    layout();
    // In this mode the glyphs leave the pixels around them alone, so the selection colour stays
    // visible behind the text.
    SetDrawingMode(B_OP_OVER);
    for (const Line& line : m_lines)
        draw_line(line, updateRect);
    SetDrawingMode(B_OP_COPY);
    // The caret shows only for an empty selection in an editable view that has the focus in the
    // active window.
    if (IsFocus() && m_editable && m_selection_start == m_selection_end && Window() &&
        Window()->IsActive()) {
        float height;
        BPoint caret = PointAt(m_selection_start, &height);
        SetHighColor(0, 0, 0);
        StrokeLine(caret, BPoint(caret.x, caret.y + height - 1));
    }
}

void BTextView::AttachedToWindow()
{
    BView::AttachedToWindow();
    changed();
}

void BTextView::FrameResized(float, float)
{
    changed();
}

void BTextView::MakeFocus(bool focus)
{
    BView::MakeFocus(focus);
    // The caret and the selection colour depend on the focus, so both gaining and losing it need a
    // repaint.
    Invalidate();
}

void BTextView::WindowActivated(bool)
{
    // The caret and the selection colour follow the window's activation.
    if (IsFocus())
        Invalidate();
}

// Counts the left and top margins of the text rectangle twice, for the opposite sides: a widest
// line of 100 with left 4 gives 108. Either pointer may be null.
void BTextView::GetPreferredSize(float* width, float* height)
{
    layout();
    float widest = 0;
    for (const Line& line : m_lines)
        widest = std::max(widest, line.width);
    if (width)
        *width = widest + m_text_rect.left * 2;
    if (height)
        *height = TextHeight(0, CountLines() - 1) + m_text_rect.top * 2;
}

void BTextView::ScrollToOffset(int32 offset)
{
    float height;
    BPoint point = PointAt(offset, &height);
    BRect bounds = Bounds();
    float dx = 0, dy = 0;
    // Scrolls a little further than needed so that some context shows: for x = 230 and a right
    // edge of 200, dx is 42 and the edge ends at 242. To the left it likewise goes 12 further, but
    // not past 0.
    if (point.x > bounds.right - 2)
        dx = point.x - bounds.right + 12;
    else if (point.x < bounds.left)
        dx = std::max(point.x - bounds.left - 12, -bounds.left);
    // The bottom edge is inclusive: with bottom 99, a line at y = 95 of height 13 ends at 108 and
    // needs a scroll of 8.
    if (point.y + height > bounds.bottom + 1)
        dy = point.y + height - bounds.bottom - 1;
    else if (point.y < bounds.top)
        dy = point.y - bounds.top;
    if (dx != 0 || dy != 0)
        ScrollBy(dx, dy);
}

void BTextView::ScrollToSelection()
{
    ScrollToOffset(m_selection_start);
}

// Common path of typing, deleting, cutting and pasting; an empty text just deletes. The start is
// saved first because the selection may change during Delete. Afterwards both ends and the anchor
// meet behind the new text, and the cap keeps them inside it if less was inserted.
void BTextView::replace_selection(const char* text, int32 length)
{
    int32 start = m_selection_start;
    Delete(m_selection_start, m_selection_end);
    insert_bytes(start, text, length, nullptr);
    int32 caret = std::min(start + length, TextLength());
    m_selection_start = m_selection_end = m_anchor = caret;
    ScrollToSelection();
}

// Handles Ctrl shortcuts first, then caret movement, then editing. The order matters: moving and
// copying also work in a view that is not editable, and keys not used here go on to BView.
// Modifiers come from the window's current message and count as none without one.
void BTextView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes < 1)
        return;
    uint32 held = 0;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr)
        held = uint32(Window()->CurrentMessage()->GetInt32("modifiers", 0));
    bool shift = held & B_SHIFT_KEY;
    unsigned char c = (unsigned char)bytes[0];
    // With Shift the anchor stays and the selection spans from it to the new offset, in either
    // direction; without Shift all three collapse to the offset.
    auto move_to = [&](int32 offset) {
        if (shift) {
            m_selection_start = std::min(m_anchor, offset);
            m_selection_end = std::max(m_anchor, offset);
        } else {
            m_selection_start = m_selection_end = m_anchor = offset;
        }
        ScrollToOffset(offset);
        Invalidate();
    };
    // The moving end is the one opposite the anchor: with anchor 5, a selection 2 to 5 has its
    // caret at 2, and 5 to 9 has it at 9.
    int32 caret = m_selection_start == m_anchor ? m_selection_end : m_selection_start;
    if (held & B_CONTROL_KEY) {
        switch (c) {
        case 'a':
            SelectAll();
            return;
        case 'c':
            Copy();
            return;
        case 'x':
            if (m_editable)
                Cut();
            return;
        case 'v':
            if (m_editable)
                Paste();
            return;
        default:
            BView::KeyDown(bytes, numBytes);
            return;
        }
    }
    switch (c) {
    case B_LEFT_ARROW:
        // Without Shift an arrow first collapses a selection to its edge and does not step
        // further: for 3 to 8, Left gives 3 and Right gives 8.
        move_to(!shift && m_selection_start != m_selection_end ? m_selection_start
                                                               : previous_offset(caret));
        return;
    case B_RIGHT_ARROW:
        move_to(!shift && m_selection_start != m_selection_end ? m_selection_end
                                                               : next_offset(caret));
        return;
    case B_HOME:
        move_to(m_lines.empty() ? 0 : m_lines[size_t(line_of(caret))].start);
        return;
    case B_END:
        move_to(m_lines.empty() ? TextLength() : m_lines[size_t(line_of(caret))].end);
        return;
    case B_UP_ARROW:
    case B_DOWN_ARROW: {
        int32 line = line_of(caret) + (c == B_UP_ARROW ? -1 : 1);
        if (line < 0 || line >= CountLines())
            return;
        // Keeps the horizontal position by looking up the same x one pixel inside the other line.
        // The x is taken anew at each step, so after a short line the caret stays at that line's
        // column.
        BPoint point = PointAt(caret);
        move_to(OffsetAt(BPoint(point.x, m_lines[size_t(line)].top + 1)));
        return;
    }
    default:
        break;
    }
    if (!m_editable) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    switch (c) {
    case B_BACKSPACE:
        // With nothing selected, Backspace selects the character before the caret, and Delete the
        // one after it, so replace_selection removes a whole UTF-8 character.
        if (m_selection_start == m_selection_end)
            m_selection_start = previous_offset(m_selection_start);
        replace_selection("", 0);
        return;
    case B_DELETE:
        if (m_selection_start == m_selection_end)
            m_selection_end = next_offset(m_selection_end);
        replace_selection("", 0);
        return;
    case B_ESCAPE:
    case B_INSERT:
    case B_PAGE_UP:
    case B_PAGE_DOWN:
    case B_FUNCTION_KEY:
        BView::KeyDown(bytes, numBytes);
        return;
    default:
        break;
    }
    if (c < 0x20 && c != B_TAB && c != B_ENTER) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    if (!AcceptsChar(c)) {
        beep();
        return;
    }
    replace_selection(bytes, numBytes);
}

// Starts a selection at the nearest character edge; MouseMoved extends it while m_tracking is set.
// Shift keeps the old anchor and extends from there.
void BTextView::MouseDown(BPoint where)
{
    if (!m_selectable && !m_editable)
        return;
    if (!IsFocus())
        MakeFocus(true);
    int32 offset = OffsetAt(where);
    int32 clicks = 1;
    uint32 held = 0;
    if (Window() != nullptr && Window()->CurrentMessage() != nullptr) {
        clicks = Window()->CurrentMessage()->GetInt32("clicks", 1);
        held = uint32(Window()->CurrentMessage()->GetInt32("modifiers", 0));
    }
    if (clicks >= 2) {
        // A word: the run of non-space bytes around the click.
        int32 start = offset, end = offset;
        // Going byte by byte does not split characters, as no byte of a multi-byte UTF-8 character
        // equals a space or newline. In "abc def" a double click at 5 selects 4 to 7.
        while (start > 0 && m_text[size_t(start - 1)] != ' ' && m_text[size_t(start - 1)] != '\n')
            start--;
        while (end < TextLength() && m_text[size_t(end)] != ' ' && m_text[size_t(end)] != '\n')
            end++;
        m_anchor = start;
        Select(start, end);
        // Returns before tracking starts, so moving the pointer after a double click leaves the
        // word selected.
        return;
    }
    if (held & B_SHIFT_KEY)
        Select(std::min(m_anchor, offset), std::max(m_anchor, offset));
    else {
        m_anchor = offset;
        Select(offset, offset);
        Invalidate();
    }
    m_tracking = true;
    SetMouseEventMask(B_POINTER_EVENTS);
}

void BTextView::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (!m_tracking)
        return;
    int32 offset = OffsetAt(where);
    // Ordering the two offsets lets the drag cross the anchor to either side.
    Select(std::min(m_anchor, offset), std::max(m_anchor, offset));
}

void BTextView::MouseUp(BPoint)
{
    m_tracking = false;
}

void BTextView::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case B_CUT:
        Cut();
        break;
    case B_COPY:
        Copy();
        break;
    case B_PASTE:
        Paste();
        break;
    case B_SELECT_ALL:
        SelectAll();
        break;
    default:
        BView::MessageReceived(message);
        break;
    }
}

// The clipboard belongs to the Qt thread; waiting for it here is safe with
// the window locked.
void BTextView::Copy()
{
    // With nothing selected the clipboard keeps what it had.
    if (m_selection_start == m_selection_end)
        return;
    BPrivate::set_clipboard_text(
        std::string(m_text.data() + m_selection_start, m_selection_end - m_selection_start));
}

void BTextView::Cut()
{
    // The copy must come first, since replace_selection removes the bytes that Copy reads.
    Copy();
    replace_selection("", 0);
}

void BTextView::Paste()
{
    std::string text = BPrivate::clipboard_text();
    // Pasting replaces the selection and leaves the caret behind the new text; only plain text
    // comes from the clipboard, so no runs are passed.
    replace_selection(text.data(), int32(text.size()));
}

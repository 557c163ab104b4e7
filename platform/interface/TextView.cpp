// BTextView: the text, its styles and the calls that change them. Layout,
// drawing and input are in TextViewInput.cpp.

#include "TextView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <Message.h>
#include <Window.h>

// Text is kept as UTF-8 bytes beside an array that gives each byte a style id, an index into a
// shared style table. insert_bytes, Delete and SetText change both together, since code that looks
// up a style by text offset relies on their equal length. They then call changed(), which drops
// the line layout and asks for a redraw. The InsertText and DeleteText hooks let subclasses follow
// edits. Run arrays carry styles in and out as runs instead of ids, and their flattened form goes
// into archives.
B_REGISTER_ARCHIVABLE(BTextView);

// B_FRAME_EVENTS is added whatever the caller passes, so that the view hears of its size changes
// through FrameResized.
BTextView::BTextView(BRect frame, const char* name, BRect textRect, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags | B_FRAME_EVENTS)
{
    init_text(textRect, nullptr, nullptr);
}

BTextView::BTextView(BRect frame, const char* name, BRect textRect, const BFont* initialFont,
                     const rgb_color* initialColor, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags | B_FRAME_EVENTS)
{
    init_text(textRect, initialFont, initialColor);
}

BTextView::BTextView(BMessage* archive) : BView(archive)
{
    BRect textRect = Bounds();
    if (archive != nullptr)
        archive->FindRect("_trect", &textRect);
    // Has to come before SetText, which needs the first style in the table.
    init_text(textRect, nullptr, nullptr);
    if (archive == nullptr)
        return;
    // The flag is stored negated and only when set, so an archive without it gives an editable
    // view. Selectability works the same way.
    m_editable = !archive->GetBool("_nedit", false);
    m_selectable = !archive->GetBool("_nsel", false);
    m_wrap = archive->GetBool("_wrap", true);
    // Read before SetText, because insert_bytes applies separate runs only when the view is
    // stylable.
    m_stylable = archive->GetBool("_stylable", false);
    m_alignment = alignment(archive->GetInt32("_align", B_ALIGN_LEFT));
    const void* runs = nullptr;
    ssize_t size = 0;
    const char* text = archive->GetString("_text", "");
    text_run_array* array = nullptr;
    if (archive->FindData("_runs", B_RAW_TYPE, &runs, &size) == B_OK)
        array = UnflattenRunArray(runs);
    SetText(text, array);
    // The text keeps style ids, not pointers into the array, so the array can go now. It may be
    // null when no runs were archived or they could not be read.
    FreeRunArray(array);
}

void BTextView::init_text(BRect textRect, const BFont* font, const rgb_color* color)
{
    m_text_rect = textRect;
    BFont base = font ? *font : *be_plain_font;
    // The first entry gets id 0. It is the style for text put into an empty view, and what
    // style_id falls back on when the table is full.
    m_styles.push_back({base, color ? *color : make_color(0, 0, 0)});
    m_null_style = 0;
    SetFont(&base);
}

BTextView::~BTextView() = default;

BArchivable* BTextView::Instantiate(BMessage* archive)
{
    if (!validate_instantiation(archive, "BTextView"))
        return nullptr;
    return new BTextView(archive);
}

status_t BTextView::Archive(BMessage* archive, bool deep) const
{
    status_t result = BView::Archive(archive, deep);
    if (result != B_OK)
        return result;
    archive->ReplaceString("class", "BTextView");
    archive->AddRect("_trect", m_text_rect);
    archive->AddString("_text", m_text.c_str());
    if (!m_editable)
        archive->AddBool("_nedit", true);
    if (!m_selectable)
        archive->AddBool("_nsel", true);
    archive->AddBool("_wrap", m_wrap);
    archive->AddInt32("_align", m_alignment);
    // A plain view archives no runs, since one style covers its whole text.
    if (m_stylable) {
        archive->AddBool("_stylable", true);
        text_run_array* runs = RunArray(0, TextLength());
        int32 size = 0;
        void* flat = FlattenRunArray(runs, &size);
        if (flat != nullptr)
            archive->AddData("_runs", B_RAW_TYPE, flat, size);
        // The flattened bytes come from malloc and the run array from operator new with
        // constructed fonts, so each needs its own way of being freed.
        free(flat);
        FreeRunArray(runs);
    }
    return B_OK;
}

// Finds an equal style or appends a new one. Entries are not removed or reordered here, so ids
// already stored per byte stay valid as the table grows.
uint16 BTextView::style_id(const BFont& font, rgb_color color)
{
    for (size_t i = 0; i < m_styles.size(); i++) {
        if (m_styles[i].color == color && m_styles[i].font == font)
            return uint16(i);
    }
    // Ids are 16 bits wide. With 65535 styles in the table, a new one is not added and the caller
    // gets style 0.
    if (m_styles.size() >= 0xffff)
        return 0;
    m_styles.push_back({font, color});
    return uint16(m_styles.size() - 1);
}

void BTextView::insert_bytes(int32 offset, const char* text, int32 length,
                             const text_run_array* runs)
{
    offset = std::clamp(offset, int32(0), TextLength());
    if (text == nullptr || length <= 0)
        return;
    // Text ends at the first NUL even if length says more, so the stored string has no NUL inside
    // it.
    length = int32(strnlen(text, size_t(length)));
    // Text over the limit is cut, not refused: with a limit of 10 and 8 bytes present, inserting 5
    // adds 2. A limit already exceeded gives 0.
    if (length > m_max_bytes - TextLength())
        length = std::max(int32(0), m_max_bytes - TextLength());
    if (length == 0)
        return;
    // New text takes the style before it, or the style set for new text.
    uint16 style = m_null_style;
    // At offset 0 of existing text there is no byte before, so the first byte's style is used;
    // only an empty text uses m_null_style.
    if (offset > 0)
        style = m_style_of[size_t(offset - 1)];
    else if (!m_style_of.empty())
        style = m_style_of[0];
    std::vector<uint16> styles(size_t(length), style);
    if (runs != nullptr && runs->count > 0) {
        for (int32 r = 0; r < runs->count; r++) {
            const text_run& run = runs->runs[r];
            // A run reaches to the next run's offset and the last one to the end of the new text.
            // Bytes before the first run keep the inherited style.
            int32 end = r + 1 < runs->count ? runs->runs[r + 1].offset : length;
            // A plain view has one style: the runs' first one.
            uint16 id = style_id(m_stylable ? run.font : runs->runs[0].font,
                                 m_stylable ? run.color : runs->runs[0].color);
            for (int32 i = std::max(run.offset, int32(0)); i < std::min(end, length); i++)
                styles[size_t(i)] = id;
        }
    }
    m_text.insert(size_t(offset), text, size_t(length));
    m_style_of.insert(m_style_of.begin() + offset, styles.begin(), styles.end());
    // A selection at or after the insertion point moves with its text: inserting 2 bytes at 3
    // turns 3..5 into 5..7. One that spans the point grows.
    if (m_selection_start >= offset)
        m_selection_start += length;
    if (m_selection_end >= offset)
        m_selection_end += length;
    // The hook runs once text, styles and selection agree, so an override can read the new text.
    InsertText(text, length, offset, runs);
    changed();
}

void BTextView::changed()
{
    // Needed wherever text, style, wrapping or the text rectangle changes, as line breaks and
    // heights depend on them. Selection and alignment changes only call Invalidate.
    m_layout_valid = false;
    Invalidate();
}

void BTextView::SetText(const char* text, const text_run_array* runs)
{
    SetText(text, text ? int32(strlen(text)) : 0, runs);
}

void BTextView::SetText(const char* text, int32 length, const text_run_array* runs)
{
    // The hook is told of the removal while the old text can still be read, and is skipped when
    // there was none.
    if (!m_text.empty())
        DeleteText(0, TextLength());
    m_text.clear();
    m_style_of.clear();
    m_selection_start = m_selection_end = m_anchor = 0;
    insert_bytes(0, text, length, runs);
    // insert_bytes has pushed the selection behind the new text, so it is put back to the start.
    m_selection_start = m_selection_end = m_anchor = 0;
    // Still needed after insert_bytes, which returns before its own call when the new text is
    // empty.
    changed();
}

void BTextView::Insert(const char* text, const text_run_array* runs)
{
    Insert(text, text ? int32(strlen(text)) : 0, runs);
}

void BTextView::Insert(const char* text, int32 length, const text_run_array* runs)
{
    // Inserts at the start of the selection without removing the selected text, then leaves the
    // caret behind the insertion.
    int32 start = m_selection_start;
    insert_bytes(start, text, length, runs);
    m_selection_start = m_selection_end = m_anchor =
        std::min(start + std::max(length, int32(0)), TextLength());
}

void BTextView::Insert(int32 offset, const char* text, int32 length, const text_run_array* runs)
{
    insert_bytes(offset, text, length, runs);
}

void BTextView::Delete()
{
    Delete(m_selection_start, m_selection_end);
}

void BTextView::Delete(int32 start, int32 end)
{
    start = std::clamp(start, int32(0), TextLength());
    end = std::clamp(end, int32(0), TextLength());
    if (start >= end)
        return;
    // Called before the bytes go, so an override can still read what is being deleted.
    DeleteText(start, end);
    m_text.erase(size_t(start), size_t(end - start));
    m_style_of.erase(m_style_of.begin() + start, m_style_of.begin() + end);
    // Offsets behind the gap move back by its length, those inside fall to its start, and earlier
    // ones stay. Deleting 4..8 turns 10 into 6, 5 into 4 and leaves 2.
    auto shift = [&](int32 offset) {
        if (offset >= end)
            return offset - (end - start);
        return std::min(offset, start);
    };
    m_selection_start = shift(m_selection_start);
    m_selection_end = shift(m_selection_end);
    m_anchor = shift(m_anchor);
    changed();
}

// The buffer needs room for length + 1 bytes because of the closing NUL. A range past the end is
// shortened, so fewer bytes may be written.
void BTextView::GetText(int32 offset, int32 length, char* buffer) const
{
    if (buffer == nullptr)
        return;
    offset = std::clamp(offset, int32(0), TextLength());
    length = std::clamp(length, int32(0), TextLength() - offset);
    memcpy(buffer, m_text.data() + offset, size_t(length));
    buffer[length] = '\0';
}

uint8 BTextView::ByteAt(int32 offset) const
{
    if (offset < 0 || offset >= TextLength())
        return 0;
    return uint8(m_text[size_t(offset)]);
}

void BTextView::Select(int32 start, int32 end)
{
    start = std::clamp(start, int32(0), TextLength());
    end = std::clamp(end, int32(0), TextLength());
    // The ends may come in either order; start <= end is kept for the code that uses the selection
    // as a range.
    if (start > end)
        std::swap(start, end);
    if (start == m_selection_start && end == m_selection_end)
        return;
    m_selection_start = start;
    m_selection_end = end;
    Invalidate();
}

void BTextView::SelectAll()
{
    Select(0, TextLength());
}

void BTextView::GetSelection(int32* start, int32* end) const
{
    if (start)
        *start = m_selection_start;
    if (end)
        *end = m_selection_end;
}

void BTextView::SetFontAndColor(const BFont* font, uint32 mode, const rgb_color* color)
{
    // With nothing selected, or in a plain view, the whole text is restyled.
    if (!m_stylable || m_selection_start == m_selection_end)
        SetFontAndColor(0, TextLength(), font, mode, color);
    else
        SetFontAndColor(m_selection_start, m_selection_end, font, mode, color);
}

void BTextView::SetFontAndColor(int32 start, int32 end, const BFont* font, uint32 mode,
                                const rgb_color* color)
{
    if (!m_stylable) {
        start = 0;
        end = TextLength();
    }
    auto restyle = [&](uint16 id) {
        // Works on a copy, because style_id may grow the table and move its entries, and because
        // other bytes share this style.
        Style style = m_styles[id];
        if (font != nullptr) {
            if (mode == B_FONT_ALL) {
                style.font = *font;
            } else {
                // Only the parts named in mode are taken over, so changing the size over mixed
                // text keeps each byte's family and colour.
                if (mode & B_FONT_FAMILY_AND_STYLE) {
                    font_family family;
                    font_style face;
                    font->GetFamilyAndStyle(&family, &face);
                    style.font.SetFamilyAndStyle(family, face);
                }
                if (mode & B_FONT_SIZE)
                    style.font.SetSize(font->Size());
                if (mode & B_FONT_FACE)
                    style.font.SetFace(font->Face());
            }
        }
        if (color != nullptr)
            style.color = *color;
        return style_id(style.font, style.color);
    };
    start = std::clamp(start, int32(0), TextLength());
    end = std::clamp(end, int32(0), TextLength());
    for (int32 i = start; i < end; i++)
        m_style_of[size_t(i)] = restyle(m_style_of[size_t(i)]);
    // An empty range has no bytes to carry the style, so it is kept for later text. A plain view
    // updates it as well, so text typed after emptying the view keeps the look.
    if (start == end || !m_stylable || TextLength() == 0)
        m_null_style = restyle(m_null_style);
    changed();
}

void BTextView::GetFontAndColor(int32 offset, BFont* font, rgb_color* color) const
{
    uint16 id = m_null_style;
    // Offsets outside the text give the style of the nearest byte; an empty text gives the style
    // for new text.
    if (!m_style_of.empty())
        id = m_style_of[size_t(std::clamp(offset, int32(0), TextLength() - 1))];
    if (font)
        *font = m_styles[id].font;
    if (color)
        *color = m_styles[id].color;
}

void BTextView::SetRunArray(int32 start, int32 end, const text_run_array* runs)
{
    if (runs == nullptr)
        return;
    start = std::clamp(start, int32(0), TextLength());
    end = std::clamp(end, int32(0), TextLength());
    for (int32 r = 0; r < runs->count; r++) {
        // Run offsets count from start: with start 10, end 20 and runs at 0 and 4, the ranges are
        // 10..14 and 14..20.
        int32 from = start + runs->runs[r].offset;
        int32 to = r + 1 < runs->count ? start + runs->runs[r + 1].offset : end;
        BFont font = runs->runs[r].font;
        SetFontAndColor(from, std::min(to, end), &font, B_FONT_ALL, &runs->runs[r].color);
    }
}

text_run_array* BTextView::RunArray(int32 start, int32 end, int32* length) const
{
    start = std::clamp(start, int32(0), TextLength());
    end = std::clamp(end, int32(0), TextLength());
    std::vector<std::pair<int32, uint16>> runs;
    for (int32 i = start; i < end; i++) {
        uint16 id = m_style_of[size_t(i)];
        // Neighbouring bytes of one style share a run: ids 0 0 1 1 1 0 give runs at 0, 2 and 5.
        if (runs.empty() || runs.back().second != id)
            runs.emplace_back(i - start, id);
    }
    // An empty range still yields one run, so callers can read runs[0].
    if (runs.empty())
        runs.emplace_back(0, m_null_style);
    text_run_array* array = AllocRunArray(int32(runs.size()), length);
    for (size_t i = 0; i < runs.size(); i++) {
        array->runs[i].offset = runs[i].first;
        array->runs[i].font = m_styles[runs[i].second].font;
        array->runs[i].color = m_styles[runs[i].second].color;
    }
    return array;
}

void BTextView::MakeEditable(bool editable)
{
    m_editable = editable;
    Invalidate();
}

void BTextView::MakeSelectable(bool selectable)
{
    m_selectable = selectable;
    // Collapses the selection to its start, so no highlight remains in a view that can't be
    // selected.
    if (!selectable)
        Select(m_selection_start, m_selection_start);
}

void BTextView::SetWordWrap(bool wrap)
{
    m_wrap = wrap;
    changed();
}

void BTextView::SetAlignment(alignment flag)
{
    m_alignment = flag;
    Invalidate();
}

void BTextView::DisallowChar(uint32 character)
{
    // Each character is listed once. The list is consulted by AcceptsChar and not by insert_bytes,
    // so SetText and Insert can still store such a character.
    if (std::find(m_disallowed.begin(), m_disallowed.end(), character) == m_disallowed.end())
        m_disallowed.push_back(character);
}

void BTextView::AllowChar(uint32 character)
{
    m_disallowed.erase(std::remove(m_disallowed.begin(), m_disallowed.end(), character),
                       m_disallowed.end());
}

bool BTextView::AcceptsChar(uint32 character) const
{
    return std::find(m_disallowed.begin(), m_disallowed.end(), character) == m_disallowed.end();
}

void BTextView::SetTextRect(BRect rect)
{
    m_text_rect = rect;
    changed();
}

void BTextView::SetInsets(float left, float top, float right, float bottom)
{
    // The rectangle comes from the bounds at the time of the call.
    BRect bounds = Bounds();
    SetTextRect(
        BRect(bounds.left + left, bounds.top + top, bounds.right - right, bounds.bottom - bottom));
}

void BTextView::MakeResizable(bool, BView*) {}

// The base hooks do nothing, so an override need not call them.
void BTextView::InsertText(const char*, int32, int32, const text_run_array*) {}
void BTextView::DeleteText(int32, int32) {}

// Run arrays: a count and as many runs; allocated with new so that the
// fonts are constructed.
text_run_array* BTextView::AllocRunArray(int32 entryCount, int32* outSize)
{
    if (entryCount < 1)
        entryCount = 1;
    // The struct already contains one run, so 3 entries need the struct and 2 more runs.
    size_t bytes = sizeof(text_run_array) + sizeof(text_run) * size_t(entryCount - 1);
    void* memory = ::operator new(bytes);
    text_run_array* array = static_cast<text_run_array*>(memory);
    array->count = entryCount;
    // Raw memory holds no fonts yet; each run must be constructed before it can be assigned to,
    // and FreeRunArray destroys them one by one.
    for (int32 i = 0; i < entryCount; i++)
        new (&array->runs[i]) text_run{0, *be_plain_font, make_color(0, 0, 0)};
    if (outSize)
        *outSize = int32(bytes);
    return array;
}

text_run_array* BTextView::CopyRunArray(const text_run_array* source, int32 countDelta)
{
    if (source == nullptr)
        return nullptr;
    // countDelta adds or drops runs at the end: 3 runs with -1 keep the first 2, with +1 gain a
    // default one. At least one run remains.
    text_run_array* copy = AllocRunArray(std::max(source->count + countDelta, int32(1)));
    for (int32 i = 0; i < std::min(source->count, copy->count); i++)
        copy->runs[i] = source->runs[i];
    return copy;
}

void BTextView::FreeRunArray(text_run_array* array)
{
    if (array == nullptr)
        return;
    for (int32 i = 0; i < array->count; i++)
        array->runs[i].~text_run();
    ::operator delete(array);
}

namespace {
const uint32 kRunArrayMagic = 'Ali!';
// Fixed-size fields, with no pointers, let a run be copied as plain bytes. Archived runs depend on
// this layout, so changing a field makes older ones unreadable.
struct FlatRun
{
    int32 offset;
    char family[64];
    char style[64];
    float size;
    float shear;
    float rotation;
    uint16 face;
    uint16 padding;
    uint32 flags;
    uint8 color[4];
};
} // namespace

void* BTextView::FlattenRunArray(const text_run_array* runArray, int32* size)
{
    if (runArray == nullptr || runArray->count < 1)
        return nullptr;
    // Magic and count take 8 bytes and each run 156, so two runs take 320. The caller releases the
    // block with free().
    size_t bytes = 8 + sizeof(FlatRun) * size_t(runArray->count);
    uint8* data = static_cast<uint8*>(malloc(bytes));
    if (data == nullptr)
        return nullptr;
    memcpy(data, &kRunArrayMagic, 4);
    memcpy(data + 4, &runArray->count, 4);
    for (int32 i = 0; i < runArray->count; i++) {
        const text_run& run = runArray->runs[i];
        // Zeroed first, so unused name bytes and the padding have fixed values.
        FlatRun flat = {};
        flat.offset = run.offset;
        font_family family;
        font_style style;
        run.font.GetFamilyAndStyle(&family, &style);
        // Names longer than 63 bytes are cut to leave room for the NUL.
        snprintf(flat.family, sizeof(flat.family), "%s", family);
        snprintf(flat.style, sizeof(flat.style), "%s", style);
        flat.size = run.font.Size();
        flat.shear = run.font.Shear();
        flat.rotation = run.font.Rotation();
        flat.face = run.font.Face();
        flat.flags = run.font.Flags();
        flat.color[0] = run.color.red;
        flat.color[1] = run.color.green;
        flat.color[2] = run.color.blue;
        flat.color[3] = run.color.alpha;
        memcpy(data + 8 + sizeof(FlatRun) * size_t(i), &flat, sizeof(flat));
    }
    if (size)
        *size = int32(bytes);
    return data;
}

text_run_array* BTextView::UnflattenRunArray(const void* data, int32* size)
{
    if (data == nullptr)
        return nullptr;
    const uint8* bytes = static_cast<const uint8*>(data);
    uint32 magic;
    int32 count;
    // Copied out with memcpy, since the data may not be aligned for these types.
    memcpy(&magic, bytes, 4);
    memcpy(&count, bytes + 4, 4);
    // The count is checked before it sizes the allocation; a wrong magic or a count outside 1 to
    // 1048576 gives null.
    if (magic != kRunArrayMagic || count < 1 || count > 1 << 20)
        return nullptr;
    text_run_array* array = AllocRunArray(count);
    for (int32 i = 0; i < count; i++) {
        FlatRun flat;
        memcpy(&flat, bytes + 8 + sizeof(FlatRun) * size_t(i), sizeof(flat));
        // The names are used as C strings, so each is ended by force.
        flat.family[sizeof(flat.family) - 1] = '\0';
        flat.style[sizeof(flat.style) - 1] = '\0';
        text_run& run = array->runs[i];
        run.offset = flat.offset;
        run.font.SetFamilyAndStyle(flat.family, flat.style);
        run.font.SetSize(flat.size);
        run.font.SetShear(flat.shear);
        run.font.SetRotation(flat.rotation);
        run.font.SetFace(flat.face);
        run.font.SetFlags(flat.flags);
        run.color = make_color(flat.color[0], flat.color[1], flat.color[2], flat.color[3]);
    }
    // Reports how many bytes the runs occupied, computed as in FlattenRunArray.
    if (size)
        *size = int32(8 + sizeof(FlatRun) * size_t(count));
    return array;
}

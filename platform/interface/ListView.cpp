/*
 * Keeps a column of row pointers and turns pointer and key input into selection changes and
 * messages. The selected flag lives in each item, and row positions are not stored: they are
 * summed from the item heights, rounded up, on each request. The input handlers go through Select,
 * Deselect or Invoke; a selection change marks rows for redrawing, calls SelectionChanged and then
 * sends the selection message. Adding, removing or replacing items goes through items_changed,
 * which refits the scroll bars and redraws. The anchor and press fields carry state from one input
 * event to the next.
 */
#include "ListView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <List.h>
#include <Message.h>
#include <ScrollBar.h>
#include <Window.h>

#include "private/InvokeMessages.h"

// B_WILL_DRAW and B_FRAME_EVENTS are added whatever the caller passes, because the list depends on
// its Draw and FrameResized hooks being called.
BListView::BListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags | B_WILL_DRAW | B_FRAME_EVENTS), m_type(type)
{
}

BListView::BListView(BMessage* archive) : BView(archive), m_type(B_SINGLE_SELECTION_LIST)
{
    if (archive != nullptr)
        m_type = list_view_type(archive->GetInt32("_lv_type", B_SINGLE_SELECTION_LIST));
}

BListView::~BListView()
{
    delete m_selection_message;
}

void BListView::AttachedToWindow()
{
    // A target set before attaching is kept; otherwise messages go to the window.
    if (!Messenger().IsValid())
        SetTarget(Window());
    // Items added before there was a window have not been sized yet. Size them all before
    // items_changed, which sums their heights.
    for (BListItem* item : m_items)
        update_item(item);
    items_changed();
}

void BListView::update_item(BListItem* item)
{
    BFont font;
    GetFont(&font);
    item->Update(this, &font);
}

// Rectangles include their last pixel, hence the - 1: rows of height 12.3 take 13 pixels each, so
// row 0 spans 0..12 and row 1 spans 13..25. An index outside the list gets an empty frame, with
// the bottom one above the top. Draw and IndexOf(BPoint) must round heights the same way, or
// clicks would miss the drawn rows.
BRect BListView::ItemFrame(int32 index) const
{
    float top = 0;
    for (int32 i = 0; i < index && i < CountItems(); i++)
        top += std::ceil(m_items[size_t(i)]->Height());
    float height =
        index >= 0 && index < CountItems() ? std::ceil(m_items[size_t(index)]->Height()) : 0;
    return BRect(Bounds().left, top, Bounds().right, top + height - 1);
}

void BListView::Draw(BRect updateRect)
{
    float top = 0;
    for (BListItem* item : m_items) {
        float height = std::ceil(item->Height());
        BRect frame(Bounds().left, top, Bounds().right, top + height - 1);
        if (frame.Intersects(updateRect))
            item->DrawItem(this, frame, true);
        top += height;
        // Rows only go further down from here, so the rest lie below the update area.
        if (top > updateRect.bottom)
            break;
    }
}

// Only y counts. A point above the first row or below the last gives -1.
int32 BListView::IndexOf(BPoint point) const
{
    if (point.y < 0)
        return -1;
    float top = 0;
    for (size_t i = 0; i < m_items.size(); i++) {
        top += std::ceil(m_items[i]->Height());
        if (point.y < top)
            return int32(i);
    }
    return -1;
}

void BListView::MouseDown(BPoint where)
{
    if (!IsFocus())
        MakeFocus(true);
    int32 index = IndexOf(where);
    if (index < 0)
        return;
    int32 clicks = 1;
    uint32 held = 0;
    if (Window() && Window()->CurrentMessage()) {
        clicks = Window()->CurrentMessage()->GetInt32("clicks", 1);
        held = uint32(Window()->CurrentMessage()->GetInt32("modifiers", 0));
    }
    // Must be read before the selection changes below; InitiateDrag also gets this earlier state.
    m_press_was_selected = IsItemSelected(index);
    // The first click of a pair normally selects the row, so the second finds it selected and
    // invokes. A double click on an unselected row is handled as a plain press.
    if (clicks >= 2 && m_press_was_selected) {
        Invoke();
        return;
    }
    if (m_type == B_MULTIPLE_SELECTION_LIST && (held & B_SHIFT_KEY) && m_anchor >= 0)
        Select(std::min(m_anchor, index), std::max(m_anchor, index), false);
    else if (m_type == B_MULTIPLE_SELECTION_LIST && (held & (B_CONTROL_KEY | B_COMMAND_KEY))) {
        if (m_press_was_selected)
            Deselect(index);
        else
            Select(index, true);
    } else
        Select(index);
    m_pressed = index;
    m_press_point = where;
    m_tracking = true;
    SetMouseEventMask(B_POINTER_EVENTS);
}

void BListView::MouseMoved(BPoint where, uint32, const BMessage*)
{
    if (!m_tracking || m_pressed < 0)
        return;
    if (std::fabs(where.x - m_press_point.x) > 4 || std::fabs(where.y - m_press_point.y) > 4) {
        int32 pressed = m_pressed;
        // Clearing m_pressed makes this a single offer per press: if InitiateDrag answers false,
        // later moves return at the top. The 4 pixel slack keeps a slightly shaky click from
        // becoming a drag.
        m_pressed = -1;
        if (InitiateDrag(m_press_point, pressed, m_press_was_selected))
            m_tracking = false;
    }
}

void BListView::MouseUp(BPoint)
{
    m_tracking = false;
    m_pressed = -1;
}

bool BListView::InitiateDrag(BPoint, int32, bool)
{
    return false;
}

void BListView::KeyDown(const char* bytes, int32 numBytes)
{
    if (numBytes != 1) {
        BView::KeyDown(bytes, numBytes);
        return;
    }
    // This is the first selected row, so with several selected the arrow keys move from the
    // topmost one and leave a single row selected.
    int32 current = CurrentSelection();
    switch (bytes[0]) {
    case B_UP_ARROW:
        if (current > 0)
            Select(current - 1);
        else if (current < 0 && CountItems() > 0)
            Select(0);
        ScrollToSelection();
        break;
    case B_DOWN_ARROW:
        // With nothing selected, current is -1 and the first row is chosen; in an empty list 0 < 0
        // fails and nothing happens.
        if (current + 1 < CountItems())
            Select(current + 1);
        ScrollToSelection();
        break;
    case B_HOME:
        if (CountItems() > 0)
            Select(0);
        ScrollToSelection();
        break;
    case B_END:
        if (CountItems() > 0)
            Select(CountItems() - 1);
        ScrollToSelection();
        break;
    case B_ENTER:
    case B_SPACE:
        if (current >= 0)
            Invoke();
        break;
    default:
        BView::KeyDown(bytes, numBytes);
        break;
    }
}

void BListView::MakeFocus(bool focus)
{
    BView::MakeFocus(focus);
    Invalidate();
}

void BListView::FrameResized(float, float)
{
    update_scroll_bars();
}

void BListView::TargetedByScrollView(BScrollView*)
{
    update_scroll_bars();
}

void BListView::MessageReceived(BMessage* message)
{
    BView::MessageReceived(message);
}

// The + 1 turns the inclusive bounds into a pixel count. Ten rows of 13 in a view 100 high give a
// total of 130, a range of 0..30 and a proportion of about 0.77. The small step is the first row's
// height, 13, and the large one 87, so a row of context stays visible when paging.
void BListView::update_scroll_bars()
{
    float total = 0;
    for (BListItem* item : m_items)
        total += std::ceil(item->Height());
    BRect bounds = Bounds();
    if (BScrollBar* bar = ScrollBar(B_VERTICAL)) {
        float visible = bounds.Height() + 1;
        bar->SetRange(0, std::max(0.0f, total - visible));
        bar->SetProportion(total > 0 ? std::min(1.0f, visible / total) : 1.0f);
        float step = m_items.empty() ? 12 : std::ceil(m_items[0]->Height());
        bar->SetSteps(step, std::max(step, visible - step));
    }
    if (BScrollBar* bar = ScrollBar(B_HORIZONTAL)) {
        float widest = 0;
        for (BListItem* item : m_items)
            widest = std::max(widest, item->Width());
        float visible = bounds.Width() + 1;
        bar->SetRange(0, std::max(0.0f, widest - visible));
        bar->SetProportion(widest > 0 ? std::min(1.0f, visible / widest) : 1.0f);
    }
}

void BListView::items_changed()
{
    update_scroll_bars();
    Invalidate();
}

bool BListView::AddItem(BListItem* item)
{
    return AddItem(item, CountItems());
}

bool BListView::AddItem(BListItem* item, int32 index)
{
    // An index equal to the count is allowed and appends.
    if (item == nullptr || index < 0 || index > CountItems())
        return false;
    m_items.insert(m_items.begin() + index, item);
    if (Window() != nullptr)
        update_item(item);
    items_changed();
    return true;
}

bool BListView::AddList(BList* list)
{
    return AddList(list, CountItems());
}

bool BListView::AddList(BList* list, int32 index)
{
    if (list == nullptr)
        return false;
    // Stops at the first item that is refused; those before it stay in the list.
    for (int32 i = 0; i < list->CountItems(); i++) {
        if (!AddItem(static_cast<BListItem*>(list->ItemAt(i)), index + i))
            return false;
    }
    return true;
}

bool BListView::RemoveItem(BListItem* item)
{
    int32 index = IndexOf(item);
    if (index < 0)
        return false;
    RemoveItem(index);
    return true;
}

// The item is handed back deselected and not deleted, so the caller must dispose of it.
// SelectionChanged runs after the erase and sees the list without the item; no selection message
// is sent.
BListItem* BListView::RemoveItem(int32 index)
{
    BListItem* item = ItemAt(index);
    if (item == nullptr)
        return nullptr;
    bool wasSelected = item->IsSelected();
    m_items.erase(m_items.begin() + index);
    item->Deselect();
    if (m_anchor >= CountItems())
        m_anchor = -1;
    items_changed();
    if (wasSelected)
        SelectionChanged();
    return item;
}

bool BListView::RemoveItems(int32 index, int32 count)
{
    if (index < 0 || count < 0 || index + count > CountItems())
        return false;
    // The same index each time, as later rows move up: RemoveItems(2, 3) takes the former rows 2,
    // 3 and 4.
    for (int32 i = 0; i < count; i++)
        RemoveItem(index);
    return true;
}

BListItem* BListView::ItemAt(int32 index) const
{
    if (index < 0 || index >= CountItems())
        return nullptr;
    return m_items[size_t(index)];
}

int32 BListView::IndexOf(BListItem* item) const
{
    auto position = std::find(m_items.begin(), m_items.end(), item);
    return position == m_items.end() ? -1 : int32(position - m_items.begin());
}

BListItem* BListView::FirstItem() const
{
    return m_items.empty() ? nullptr : m_items.front();
}

BListItem* BListView::LastItem() const
{
    return m_items.empty() ? nullptr : m_items.back();
}

void BListView::MakeEmpty()
{
    bool hadSelection = CurrentSelection() >= 0;
    // The items live on with their owner, so they must not keep a stale selected flag.
    for (BListItem* item : m_items)
        item->Deselect();
    m_items.clear();
    m_anchor = -1;
    items_changed();
    if (hadSelection)
        SelectionChanged();
}

void BListView::DoForEach(bool (*func)(BListItem* item))
{
    // Walking a copy lets func add or remove rows without upsetting the loop. Removed items are
    // still visited, so func must not delete one that is yet to come. Answering true ends the
    // walk.
    std::vector<BListItem*> items = m_items;
    for (BListItem* item : items) {
        if (func(item))
            break;
    }
}

void BListView::DoForEach(bool (*func)(BListItem* item, void* argument), void* argument)
{
    std::vector<BListItem*> items = m_items;
    for (BListItem* item : items) {
        if (func(item, argument))
            break;
    }
}

// Equal items keep their order, and the selection moves with the items because the flag is theirs.
void BListView::SortItems(int (*compare)(const void*, const void*))
{
    // The compare function gets pointers to the items, as BList's does.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [compare](BListItem* a, BListItem* b) { return compare(&a, &b) < 0; });
    Invalidate();
}

bool BListView::SwapItems(int32 a, int32 b)
{
    if (ItemAt(a) == nullptr || ItemAt(b) == nullptr)
        return false;
    std::swap(m_items[size_t(a)], m_items[size_t(b)]);
    Invalidate();
    return true;
}

bool BListView::MoveItem(int32 from, int32 to)
{
    if (ItemAt(from) == nullptr || to < 0 || to >= CountItems())
        return false;
    BListItem* item = m_items[size_t(from)];
    m_items.erase(m_items.begin() + from);
    // The target counts positions after the removal: moving row 0 to 2 in A B C D gives B C A D.
    m_items.insert(m_items.begin() + to, item);
    Invalidate();
    return true;
}

bool BListView::ReplaceItem(int32 index, BListItem* item)
{
    if (ItemAt(index) == nullptr || item == nullptr)
        return false;
    m_items[size_t(index)] = item;
    if (Window() != nullptr)
        update_item(item);
    items_changed();
    return true;
}

void BListView::Select(int32 index, bool extend)
{
    Select(index, index, extend);
}

// An invalid range is ignored. A single selection list reduces the range to its last row, so
// Select(2, 5) picks row 5. Without extend, rows outside the range are deselected; with it, they
// keep their state. However many rows change, SelectionChanged and the message come once, and not
// at all if nothing changed.
void BListView::Select(int32 from, int32 to, bool extend)
{
    if (from < 0 || to >= CountItems() || from > to)
        return;
    if (m_type == B_SINGLE_SELECTION_LIST) {
        from = to;
        extend = false;
    }
    bool changed = false;
    for (int32 i = 0; i < CountItems(); i++) {
        BListItem* item = m_items[size_t(i)];
        bool wanted = (i >= from && i <= to) || (extend && item->IsSelected());
        if (wanted != item->IsSelected()) {
            wanted ? item->Select() : item->Deselect();
            InvalidateItem(i);
            changed = true;
        }
    }
    m_anchor = from;
    if (changed) {
        SelectionChanged();
        send_selection();
    }
}

bool BListView::IsItemSelected(int32 index) const
{
    BListItem* item = ItemAt(index);
    return item != nullptr && item->IsSelected();
}

int32 BListView::CurrentSelection(int32 index) const
{
    for (int32 i = 0; i < CountItems(); i++) {
        // The countdown runs only on selected rows, so index picks the nth one: with rows 2 and 5
        // selected, CurrentSelection(1) gives 5. Callers loop until -1.
        if (m_items[size_t(i)]->IsSelected() && index-- == 0)
            return i;
    }
    return -1;
}

void BListView::DeselectAll()
{
    // No row has index -1, so none is spared.
    DeselectExceptFor(-1);
}

void BListView::DeselectExceptFor(int32 index)
{
    bool changed = false;
    for (int32 i = 0; i < CountItems(); i++) {
        if (i != index && m_items[size_t(i)]->IsSelected()) {
            m_items[size_t(i)]->Deselect();
            InvalidateItem(i);
            changed = true;
        }
    }
    if (changed) {
        SelectionChanged();
        send_selection();
    }
}

void BListView::Deselect(int32 index)
{
    BListItem* item = ItemAt(index);
    if (item == nullptr || !item->IsSelected())
        return;
    item->Deselect();
    InvalidateItem(index);
    SelectionChanged();
    send_selection();
}

void BListView::SelectionChanged() {}

void BListView::send_selection()
{
    if (m_selection_message != nullptr)
        Invoke(m_selection_message);
}

void BListView::ScrollToSelection()
{
    ScrollTo(CurrentSelection());
}

// Moves by the least that shows the row. With bounds 0..99 and rows of 13, row 8 spans 104..116,
// so the top becomes 116 - 99 = 17. An invalid index, such as the -1 of an empty selection, is
// ignored.
void BListView::ScrollTo(int32 index)
{
    if (index < 0 || index >= CountItems())
        return;
    BRect frame = ItemFrame(index);
    BRect bounds = Bounds();
    if (frame.top < bounds.top)
        BView::ScrollTo(BPoint(bounds.left, frame.top));
    else if (frame.bottom > bounds.bottom)
        BView::ScrollTo(BPoint(bounds.left, frame.bottom - bounds.Height()));
}

// Serves both selection and invocation messages; a null argument means the invocation message.
// Every selected row is added as "index", in ascending order, to a copy, so the stored message
// stays unchanged for the next call.
status_t BListView::Invoke(BMessage* message)
{
    std::optional<BMessage> copy = BPrivate::invoke_message(message, Message(), this);
    if (!copy)
        return B_BAD_VALUE;
    for (int32 i = 0, index; (index = CurrentSelection(i)) >= 0; i++)
        copy->AddInt32("index", index);
    return BInvoker::Invoke(&*copy);
}

void BListView::SetSelectionMessage(BMessage* message)
{
    // The list owns its selection message, so a caller must not delete one it has passed in.
    delete m_selection_message;
    m_selection_message = message;
}

void BListView::SetInvocationMessage(BMessage* message)
{
    SetMessage(message);
}

uint32 BListView::SelectionCommand() const
{
    return m_selection_message ? m_selection_message->what : 0;
}

void BListView::SetListType(list_view_type type)
{
    m_type = type;
    // Only the first selected row may survive the switch to single selection.
    if (type == B_SINGLE_SELECTION_LIST) {
        int32 first = CurrentSelection();
        if (first >= 0)
            DeselectExceptFor(first);
    }
}

void BListView::InvalidateItem(int32 index)
{
    if (index >= 0 && index < CountItems())
        Invalidate(ItemFrame(index));
}

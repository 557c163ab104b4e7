#pragma once

#include <vector>

#include <Invoker.h>
#include <ListItem.h>
#include <View.h>

class BList;
class BScrollBar;

enum list_view_type
{
    B_SINGLE_SELECTION_LIST,
    B_MULTIPLE_SELECTION_LIST,
};

// A column of items that the user selects with the pointer or the arrow
// keys. The list does not own its items (delete them before the list, or
// with MakeEmpty's caller). Selecting sends the selection message, a double
// click or Enter the invocation message (the invoker's), each with "index"
// (int32) of the first selected item. In a scroll view the scroll bars
// follow the items' height.
class BListView : public BView, public BInvoker
{
public:
    BListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
              uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
              uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
    explicit BListView(BMessage* archive);
    virtual ~BListView();

    virtual void AttachedToWindow();
    virtual void Draw(BRect updateRect);
    virtual void MouseDown(BPoint where);
    virtual void MouseUp(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void MakeFocus(bool focus = true);
    virtual void FrameResized(float width, float height);
    virtual void TargetedByScrollView(BScrollView* scrollView);
    virtual void MessageReceived(BMessage* message);

    virtual bool AddItem(BListItem* item);
    virtual bool AddItem(BListItem* item, int32 index);
    virtual bool AddList(BList* list);
    virtual bool AddList(BList* list, int32 index);
    virtual bool RemoveItem(BListItem* item);
    virtual BListItem* RemoveItem(int32 index);
    virtual bool RemoveItems(int32 index, int32 count);
    BListItem* ItemAt(int32 index) const;
    int32 IndexOf(BListItem* item) const;
    int32 IndexOf(BPoint point) const;
    BListItem* FirstItem() const;
    BListItem* LastItem() const;
    bool HasItem(BListItem* item) const { return IndexOf(item) >= 0; }
    int32 CountItems() const { return int32(m_items.size()); }
    virtual void MakeEmpty();
    bool IsEmpty() const { return m_items.empty(); }
    void DoForEach(bool (*func)(BListItem* item));
    void DoForEach(bool (*func)(BListItem* item, void* argument), void* argument);
    void SortItems(int (*compare)(const void*, const void*));
    bool SwapItems(int32 a, int32 b);
    bool MoveItem(int32 from, int32 to);
    bool ReplaceItem(int32 index, BListItem* item);

    void Select(int32 index, bool extend = false);
    void Select(int32 from, int32 to, bool extend = false);
    bool IsItemSelected(int32 index) const;
    int32 CurrentSelection(int32 index = 0) const;
    void DeselectAll();
    void DeselectExceptFor(int32 index);
    void Deselect(int32 index);
    virtual void SelectionChanged();
    void ScrollToSelection();
    void ScrollTo(int32 index);
    using BView::ScrollTo;

    virtual status_t Invoke(BMessage* message = nullptr);
    virtual void SetSelectionMessage(BMessage* message);
    virtual void SetInvocationMessage(BMessage* message);
    BMessage* SelectionMessage() const { return m_selection_message; }
    uint32 SelectionCommand() const;
    BMessage* InvocationMessage() const { return Message(); }
    uint32 InvocationCommand() const { return Command(); }
    virtual void SetListType(list_view_type type);
    list_view_type ListType() const { return m_type; }

    BRect ItemFrame(int32 index) const;
    void InvalidateItem(int32 index);

protected:
    // Called when a press on a selected item starts to move; a subclass
    // starts a drag there and answers true.
    virtual bool InitiateDrag(BPoint point, int32 index, bool wasSelected);
    // The visible rows, which a subclass (the outline list) manages.
    std::vector<BListItem*> m_items;
    void items_changed();

private:
    void update_scroll_bars();
    void update_item(BListItem* item);
    void send_selection();

    BMessage* m_selection_message = nullptr;
    list_view_type m_type;
    int32 m_anchor = -1;
    int32 m_pressed = -1;
    BPoint m_press_point;
    bool m_press_was_selected = false;
    bool m_tracking = false;
};

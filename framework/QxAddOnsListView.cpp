/*
 * Manages the rows of the outline and the drags that leave or cross it. A drag out starts in
 * InitiateDrag(), which selects the row, builds the message with MakeDragMessage() and asks
 * GetDragBitmap() for an image, falling back to a plain rectangle. Loading a record and answering
 * a resource drop are passed to the QxAddOnsWindow, found by a cast, so in another window those
 * steps are left out. FindParent() and FindAddOn() also see rows in closed folders, while drag
 * indexes count visible rows only.
 */
#include "QxAddOnsListView.h"

#include <cstring>

#include <Bitmap.h>
#include <Window.h>

#include "QxAddOnInfo.h"
#include "QxAddOnsListItem.h"
#include "QxAddOnsListParentItem.h"
#include "QxAddOnsWindow.h"

QxAddOnsListView::QxAddOnsListView(BRect frame, const char* name)
    : BOutlineListView(frame, name, B_SINGLE_SELECTION_LIST, B_FOLLOW_ALL,
                       B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE)
{
}

QxAddOnsListView::~QxAddOnsListView()
{
    Clear();
}

BListItem* QxAddOnsListView::FindParent(const char* title, BListItem* superitem)
{
    if (title == nullptr)
        return nullptr;
    int32 count = superitem != nullptr ? CountItemsUnder(superitem, true) : FullListCountItems();
    for (int32 i = 0; i < count; i++) {
        BListItem* item =
            superitem != nullptr ? ItemUnderAt(superitem, true, i) : FullListItemAt(i);
        // The full list runs through all levels, so nested folders are skipped when a top-level
        // one is sought.
        if (superitem == nullptr && item->OutlineLevel() != 0)
            continue;
        auto* folder = dynamic_cast<QxAddOnsListParentItem*>(item);
        if (folder != nullptr && strcmp(folder->Title(), title) == 0)
            return folder;
    }
    return nullptr;
}

BListItem* QxAddOnsListView::FindAddOn(const QxAddOnInfo* record) const
{
    for (int32 i = 0; i < FullListCountItems(); i++) {
        auto* item = dynamic_cast<QxAddOnsListItem*>(FullListItemAt(i));
        // Compares pointers only, so the record itself is not read.
        if (item != nullptr && item->Info() == record)
            return item;
    }
    return nullptr;
}

void QxAddOnsListView::Clear()
{
    std::vector<BListItem*> items;
    for (int32 i = 0; i < FullListCountItems(); i++)
        items.push_back(FullListItemAt(i));
    // MakeEmpty() only detaches the rows, so they are collected first and deleted once the list no
    // longer refers to them.
    MakeEmpty();
    for (BListItem* item : items)
        delete item;
}

bool QxAddOnsListView::GetDragBitmap(int32 index, BBitmap** bitmap, BPoint* offset)
{
    *bitmap = nullptr;
    auto* item = dynamic_cast<QxAddOnsListItem*>(ItemAt(index));
    if (item == nullptr)
        return false;
    QxAddOnInfo* record = item->Info();
    // The handler loads a deferred record on demand; without the handler
    // (a list filled by hand) only what is loaded counts.
    if (!record->IsLoaded()) {
        if (auto* window = dynamic_cast<QxAddOnsWindow*>(Window()))
            window->LoadAddOn(record);
    }
    // The function counts only when it reports success and gives an image; otherwise the icon
    // below is used. An offset it leaves alone stays (16, 16).
    if (record->DragRepresentationFunction() != nullptr) {
        BBitmap* image = nullptr;
        BPoint where(16, 16);
        if (record->DragRepresentationFunction()(&image, &where) == B_OK && image != nullptr) {
            *bitmap = image;
            *offset = where;
            return true;
        }
        delete image;
    }
    // LargeIcon() is the address of a bitmap pointer, so both levels are tested before it wins
    // over the file's icon.
    BBitmap* large = record->LargeIcon() != nullptr && *record->LargeIcon() != nullptr
                         ? *record->LargeIcon()
                         : record->FileLargeIcon();
    if (large == nullptr)
        return false;
    BBitmap* copy = new BBitmap(BRect(0, 0, 31, 31), large->ColorSpace());
    if (copy->InitCheck() != B_OK || copy->Bits() == nullptr) {
        delete copy;
        return false;
    }
    // Row by row: the icon may be wider or narrower than 32 pixels.
    int32 rows = std::min(copy->Bounds().IntegerHeight(), large->Bounds().IntegerHeight()) + 1;
    // Bytes, not pixels: a 16-pixel-wide icon at 4 bytes a pixel fills 64 of the 128 bytes in a
    // row, and the rest stays zero from the memset().
    int32 bytes = std::min(copy->BytesPerRow(), large->BytesPerRow());
    memset(copy->Bits(), 0, copy->BitsLength());
    for (int32 y = 0; y < rows; y++)
        memcpy((uint8*)copy->Bits() + y * copy->BytesPerRow(),
               (const uint8*)large->Bits() + y * large->BytesPerRow(), bytes);
    *bitmap = copy;
    *offset = BPoint(16, 16);
    return true;
}

BMessage QxAddOnsListView::MakeDragMessage(int32 index)
{
    BMessage message(QX_ADD_ON_DRAGGED);
    message.AddPointer("source", this);
    message.AddInt32("index", index);
    if (auto* item = dynamic_cast<QxAddOnsListItem*>(ItemAt(index)))
        message.AddPointer("item", item->Info());
    return message;
}

// The platform calls this once a press on a row has moved with the button
// held: a drag has begun.
bool QxAddOnsListView::InitiateDrag(BPoint point, int32 index, bool)
{
    if (dynamic_cast<QxAddOnsListItem*>(ItemAt(index)) == nullptr)
        return false;
    Select(index);
    BMessage message = MakeDragMessage(index);
    BBitmap* image = nullptr;
    BPoint offset;
    if (GetDragBitmap(index, &image, &offset)) {
        DragMessage(&message, image, B_OP_ALPHA, offset);
        delete image;
    } else {
        // A 16-pixel square about the pointer: x = 100 gives 92 to 107.
        DragMessage(&message, BRect(point.x - 8, point.y - 8, point.x + 7, point.y + 7));
    }
    return true;
}

void QxAddOnsListView::MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage)
{
    if (dragMessage != nullptr) {
        // A drag over the list picks the row under it; leaving lets go.
        if (transit == B_EXITED_VIEW || transit == B_OUTSIDE_VIEW) {
            DeselectAll();
        } else {
            int32 index = IndexOf(where);
            if (index >= 0 && !IsItemSelected(index))
                Select(index);
        }
        return;
    }
    BOutlineListView::MouseMoved(where, transit, dragMessage);
}

void QxAddOnsListView::MessageReceived(BMessage* message)
{
    if (message->what == QX_RESOURCE_DROPPED) {
        // A drop is delivered to the view under it, so the list hands it up to its window; the
        // base class does not see it.
        if (auto* window = dynamic_cast<QxAddOnsWindow*>(Window()))
            window->ResourceDropped(message);
        return;
    }
    BOutlineListView::MessageReceived(message);
}

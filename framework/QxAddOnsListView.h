#pragma once

#include <OutlineListView.h>

class BBitmap;
class QxAddOnInfo;

// Sent by the add-ons list: the drag of an add-on out of it ("source", the
// list view; "index", int32; "item", the QxAddOnInfo record) and a
// double-click or Enter on a row ("index", added by the list).
#define QX_ADD_ON_DRAGGED 'Elmn'
#define QX_ADD_ON_ABOUT 'Abou'
// A drop of resources ("Rsrc" data values) on a row, and the answer to its
// sender ("addon", the record under the drop, and the dropped values).
#define QX_RESOURCE_DROPPED 'Rsrc'
#define QX_RESOURCE_DROP_REPLY 'RsEd'

// The outline of the add-ons window: folder rows (QxAddOnsListParentItem)
// and add-on rows (QxAddOnsListItem), single selection, following all sides
// of its window. It owns its rows. Used with its window locked.
class QxAddOnsListView : public BOutlineListView
{
public:
    QxAddOnsListView(BRect frame, const char* name);
    ~QxAddOnsListView() override;

    // The folder row titled title directly under superitem (null: at the
    // top level), or null.
    BListItem* FindParent(const char* title, BListItem* superitem);
    // The add-on row of the record, or null.
    BListItem* FindAddOn(const QxAddOnInfo* record) const;
    // Removes and deletes every row.
    void Clear();

    // A new image to drag for the row at the (visible) index, which the
    // caller owns, and the pointer's offset in it; false when the row is no
    // add-on or has no image: the add-on's "GetDragRepresentation" (its file
    // loaded when needed), else a 32 x 32 copy of its large icon.
    bool GetDragBitmap(int32 index, BBitmap** bitmap, BPoint* offset);
    // The drag message of the row at the index.
    BMessage MakeDragMessage(int32 index);

    void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
    void MessageReceived(BMessage* message) override;

protected:
    bool InitiateDrag(BPoint point, int32 index, bool wasSelected) override;
};

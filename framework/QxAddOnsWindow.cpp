/*
 * Keeps an outline of add-on records in step with the add-on handler. Messages about records
 * arrive in MessageReceived(), which places or removes single rows, or clears the list and places
 * all records again. PlaceAddOn() turns the part of a record's path below the add-ons folder into
 * nested folder rows; names and order are settled later by refresh_rows() and then SortAddOns(),
 * in that order because the sort key holds the shown name. Keys come from the filter through
 * TypeAhead(), and drops from the list through ResourceDropped(). m_handler may be null, and the
 * code that uses it tests for that.
 */
#include "QxAddOnsWindow.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include <InterfaceDefs.h>
#include <Menu.h>
#include <MenuBar.h>
#include <MenuItem.h>
#include <Path.h>
#include <Screen.h>
#include <ScrollBar.h>
#include <ScrollView.h>

#include "QxAddOnHandler.h"
#include "QxAddOnInfo.h"
#include "QxAddOnsListFilter.h"
#include "QxAddOnsListItem.h"
#include "QxAddOnsListParentItem.h"
#include "QxAddOnsListView.h"
#include "QxDocumentHandler.h"

namespace {

// Kept on the screen, at least 100 x 100.
BRect on_screen(BRect frame)
{
    BRect screen = BScreen().Frame();
    BRect visible = frame & screen;
    // Fully off the screen: with a screen from x = 0 to 1919, a frame from 2000 to 2299 moves to 0
    // to 299. Its size is kept unless the screen is smaller.
    if (!visible.IsValid()) {
        visible = frame;
        visible.OffsetTo(screen.LeftTop());
        visible = visible & screen;
    }
    if (visible.Width() < 100)
        visible.right = visible.left + 100;
    if (visible.Height() < 100)
        visible.bottom = visible.top + 100;
    return visible;
}

// A folder name without its ordering prefix: "2_Clay" is shown as "Clay".
std::string folder_title(const std::string& name)
{
    size_t underscore = name.find('_');
    // Both a leading digit and an underscore are needed: "10_Tools" gives "Tools", while "3D" and
    // "My_Tools" stay as they are.
    if (!name.empty() && std::isdigit((unsigned char)name[0]) && underscore != std::string::npos)
        return name.substr(underscore + 1);
    return name;
}

// The key a row is ordered by.
std::string sort_key(const BListItem* item)
{
    // The path keeps the ordering prefixes, so "1_Wood" comes before "2_Clay" though the titles
    // alone would sort the other way.
    if (auto* folder = dynamic_cast<const QxAddOnsListParentItem*>(item))
        return folder->Hierarchy();
    auto* addOn = dynamic_cast<const QxAddOnsListItem*>(item);
    if (addOn == nullptr)
        return std::string();
    const char* name = addOn->Name();
    // PlaceAddOn() nests a row only when its record has a path, so FullPath() is used without a
    // null test.
    if (item->OutlineLevel() > 0)
        return std::string(addOn->Info()->FullPath()) + "/" + name;
    // '/' sorts before 'Z', so add-ons at the top level follow the folders, whose keys start with
    // a slash.
    return std::string("ZZZRoot/") + name;
}

// Character by character with a-z folded to upper case; a prefix first.
int compare_keys(const std::string& a, const std::string& b)
{
    size_t length = std::min(a.size(), b.size());
    for (size_t i = 0; i < length; i++) {
        int ca = std::toupper((unsigned char)a[i]), cb = std::toupper((unsigned char)b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

int compare_rows(const BListItem* a, const BListItem* b)
{
    return compare_keys(sort_key(a), sort_key(b));
}

} // namespace

QxAddOnsWindow::QxAddOnsWindow(QxAddOnHandler* handler, BRect frame,
                               QxDocumentHandler* documentHandler, const char* title,
                               const char* frameKey)
    : QxWindow(on_screen(frame), title, B_DOCUMENT_WINDOW,
               B_NOT_CLOSABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE | B_WILL_ACCEPT_FIRST_CLICK,
               documentHandler, frameKey),
      m_handler(handler), m_document_handler(documentHandler), m_frame_key(frameKey ? frameKey : "")
{
    Lock();
    SetQxFlags(QX_ADD_ONS_WINDOW_KIND);
    AddCommonFilter(new QxAddOnsListFilter);
    // A remembered frame may lie off the screen now.
    BRect kept = on_screen(Frame());
    if (kept != Frame()) {
        MoveTo(kept.LeftTop());
        ResizeTo(kept.Width(), kept.Height());
    }
    SetSizeLimits(100, 10000, 100, 10000);

    BRect bounds = Bounds();
    BMenuBar* bar = new BMenuBar(BRect(0, 0, bounds.right, 18), "titlebar");
    BMenu* view = new BMenu("View");
    view->AddItem(new BMenuItem("Collapse All", new BMessage(QX_COLLAPSE_ALL), '['));
    view->AddItem(new BMenuItem("Expand All", new BMessage(QX_EXPAND_ALL), ']'));
    bar->AddItem(view);
    AddChild(bar);
    float top = bar->Frame().bottom + 1;

    m_list = new QxAddOnsListView(BRect(0, top, bounds.right - B_V_SCROLL_BAR_WIDTH, bounds.bottom),
                                  "Plug-In List");
    m_list->SetInvocationMessage(new BMessage(QX_ADD_ON_ABOUT));
    m_list->SetTarget(this);
    m_scroll_view =
        new BScrollView("scrollview", m_list, B_FOLLOW_ALL, 0, false, true, B_NO_BORDER);
    AddChild(m_scroll_view);
    m_list->MakeFocus(true);
    Unlock();

    Show();
    // Posted, so the rows are placed by the window's own thread. Without a handler the list stays
    // empty for now.
    if (m_handler != nullptr)
        PostMessage(QX_PLACE_ALL_ADD_ONS);
}

QxAddOnsWindow::~QxAddOnsWindow() = default;

const std::string& QxAddOnsWindow::add_ons_path()
{
    // Only a success is remembered; after a failure the next call tries again.
    if (!m_has_add_ons_path && m_handler != nullptr) {
        BPath path(m_handler->AddOnsDirectoryRef());
        if (path.InitCheck() == B_OK && path.Path() != nullptr) {
            m_add_ons_path = path.Path();
            m_has_add_ons_path = true;
        }
    }
    return m_add_ons_path;
}

void QxAddOnsWindow::PlaceAddOn(QxAddOnInfo* record)
{
    if (record == nullptr || m_list->FindAddOn(record) != nullptr)
        return;
    std::vector<std::string> folders;
    std::string full = record->FullPath() ? record->FullPath() : "";
    const std::string& base = add_ons_path();
    // The slash test keeps "/q/addons2/x" from passing as inside "/q/addons". A record outside the
    // folder, or without a path, gets a top-level row.
    if (!base.empty() && full.size() > base.size() + 1 && full.compare(0, base.size(), base) == 0 &&
        full[base.size()] == '/') {
        std::string rest = full.substr(base.size() + 1);
        size_t start = 0, slash;
        // With base "/q/addons", the path "/q/addons/2_Clay/Deform/Bend" gives the folders
        // "2_Clay" and "Deform". The last part has no slash after it and is left out, and doubled
        // slashes add no empty folder.
        while ((slash = rest.find('/', start)) != std::string::npos) {
            if (slash > start)
                folders.push_back(rest.substr(start, slash - start));
            start = slash + 1;
        }
    }
    BListItem* superitem = nullptr;
    std::string hierarchy = base;
    uint32 level = 0;
    for (const std::string& folder : folders) {
        hierarchy += "/" + folder;
        std::string title = folder_title(folder);
        // The lookup goes by the shown title, so "1_Clay" and "2_Clay" under one parent share the
        // row made first, which keeps its own hierarchy.
        BListItem* parent = m_list->FindParent(title.c_str(), superitem);
        if (parent == nullptr) {
            parent = new QxAddOnsListParentItem(title.c_str(), hierarchy.c_str(), level, true);
            if (superitem != nullptr)
                m_list->AddUnder(parent, superitem);
            else
                m_list->AddItem(parent);
        }
        superitem = parent;
        level++;
    }
    QxAddOnsListItem* item = new QxAddOnsListItem(record, level, true);
    if (superitem != nullptr)
        m_list->AddUnder(item, superitem);
    else
        m_list->AddItem(item);
}

void QxAddOnsWindow::remove_add_on(QxAddOnInfo* record)
{
    BListItem* item = m_list->FindAddOn(record);
    if (item == nullptr)
        return;
    // Folders the row leaves empty go with it.
    BListItem* parent = m_list->Superitem(item);
    // The parent was taken first because a removed row can no longer be asked for it. RemoveItem()
    // does not delete, so the row is deleted here.
    m_list->RemoveItem(item);
    delete item;
    // Climbs as long as folders are empty: when the only add-on in Clay/Deform goes, Deform goes
    // and then Clay, unless Clay holds something else.
    while (parent != nullptr && m_list->CountItemsUnder(parent, true) == 0) {
        BListItem* above = m_list->Superitem(parent);
        m_list->RemoveItem(parent);
        delete parent;
        parent = above;
    }
}

void QxAddOnsWindow::refresh_rows()
{
    // Reads the records, so it must run only when no scan is still changing them.
    for (int32 i = 0; i < m_list->FullListCountItems(); i++) {
        if (auto* item = dynamic_cast<QxAddOnsListItem*>(m_list->FullListItemAt(i)))
            item->Refresh();
    }
}

void QxAddOnsWindow::SortAddOns()
{
    m_list->FullListSortItems(compare_rows);
    m_list->Invalidate();
}

void QxAddOnsWindow::set_all_expanded(bool expanded)
{
    // The full list keeps its indexes while folders open and close, so the loop misses no row.
    for (int32 i = 0; i < m_list->FullListCountItems(); i++) {
        BListItem* item = m_list->FullListItemAt(i);
        if (dynamic_cast<QxAddOnsListParentItem*>(item) == nullptr)
            continue;
        if (expanded)
            m_list->Expand(item);
        else
            m_list->Collapse(item);
    }
}

void QxAddOnsWindow::TypeAhead(char character, bigtime_t when)
{
    size_t length = strlen(m_typed);
    // Times are in microseconds: a gap over one second starts a new word. "b" and "e" 0.4 s apart
    // look for "be"; a "c" 1.5 s later looks for "c". When the buffer is full, further characters
    // are dropped.
    if (when - m_last_key > 1000000 || length == 0) {
        m_typed[0] = character;
        m_typed[1] = '\0';
    } else if (length < sizeof m_typed - 1) {
        m_typed[length] = character;
        m_typed[length + 1] = '\0';
    }
    m_last_key = when;
    length = strlen(m_typed);
    for (int32 i = 0; i < m_list->FullListCountItems(); i++) {
        auto* item = dynamic_cast<QxAddOnsListItem*>(m_list->FullListItemAt(i));
        if (item == nullptr || item->Info()->Filename() == nullptr)
            continue;
        // Matches the start of the file's leaf name, ignoring case; this can differ from the name
        // shown. The first match in outline order wins.
        if (strncasecmp(item->Info()->Filename(), m_typed, length) != 0)
            continue;
        // A match in a closed folder is shown.
        for (BListItem* parent = m_list->Superitem(item); parent != nullptr;
             parent = m_list->Superitem(parent))
            m_list->Expand(parent);
        // IndexOf() counts visible rows, so the folders must be open before it is asked.
        m_list->Select(m_list->IndexOf(item));
        m_list->ScrollToSelection();
        return;
    }
    beep();
}

void QxAddOnsWindow::ResourceDropped(BMessage* message)
{
    // A drop point exists only in a message that was dropped.
    if (!message->WasDropped())
        return;
    BPoint where = m_list->ConvertFromScreen(message->DropPoint());
    int32 index = m_list->IndexOf(where);
    if (index < 0)
        return;
    m_list->Select(index);
    auto* item = dynamic_cast<QxAddOnsListItem*>(m_list->ItemAt(index));
    if (item == nullptr)
        return;
    BMessage reply(QX_RESOURCE_DROP_REPLY);
    reply.AddPointer("addon", item->Info());
    const void* data = nullptr;
    ssize_t size = 0;
    for (int32 i = 0; message->FindData("Rsrc", 'Rsrc', i, &data, &size) == B_OK; i++)
        reply.AddData("Rsrc", 'Rsrc', data, size, false);
    message->SendReply(&reply);
}

void QxAddOnsWindow::LoadAddOn(QxAddOnInfo* record)
{
    if (m_handler != nullptr)
        m_handler->LoadAddOn(record);
}

void QxAddOnsWindow::MessageReceived(BMessage* message)
{
    QxAddOnInfo* record = nullptr;
    switch (message->what) {
    case QX_ADD_ON_HANDLER_CREATED: {
        QxAddOnHandler* handler = nullptr;
        if (message->FindPointer("addonhandler", (void**)&handler) == B_OK) {
            m_handler = handler;
            // A new handler may use another folder, so the path is looked up again.
            m_has_add_ons_path = false;
        }
        break;
    }
    case QX_ADD_ON_ADDED:
        if (message->FindPointer("addoninfo", (void**)&record) == B_OK)
            PlaceAddOn(record);
        break;
    case QX_ADD_ON_REMOVED:
        if (message->FindPointer("addoninfo", (void**)&record) == B_OK)
            remove_add_on(record);
        break;
    case QX_ADD_ONS_FOUND:
        refresh_rows();
        SortAddOns();
        break;
    case QX_PLACE_ALL_ADD_ONS:
        m_list->Clear();
        if (m_handler != nullptr) {
            for (int32 i = 0; QxAddOnInfo* each = m_handler->AddOnAt(i); i++)
                PlaceAddOn(each);
            // A scan still running updates its records; its end ('IAaf')
            // brings their names.
            if (m_handler->IsInitialized())
                refresh_rows();
        }
        SortAddOns();
        break;
    case QX_COLLAPSE_ALL:
        set_all_expanded(false);
        SortAddOns();
        break;
    case QX_EXPAND_ALL:
        set_all_expanded(true);
        SortAddOns();
        break;
    case QX_ADD_ON_ABOUT: {
        // A missing index gives -1, for which ItemAt() returns null, so nothing happens; a folder
        // row is ignored too.
        int32 index = message->GetInt32("index", -1);
        auto* item = dynamic_cast<QxAddOnsListItem*>(m_list->ItemAt(index));
        if (item != nullptr && m_handler != nullptr)
            m_handler->AboutRequested(item->Info());
        break;
    }
    case QX_RESOURCE_DROPPED:
        ResourceDropped(message);
        break;
    default:
        QxWindow::MessageReceived(message);
    }
}

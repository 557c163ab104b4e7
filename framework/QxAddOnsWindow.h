#pragma once

#include <string>

#include <OS.h>

#include "QxWindow.h"

class BScrollView;
class QxAddOnHandler;
class QxAddOnInfo;
class QxAddOnsListView;
class QxDocumentHandler;

// Commands of the add-ons window.
#define QX_PLACE_ALL_ADD_ONS 'PlAl'
#define QX_COLLAPSE_ALL 'ColA'
#define QX_EXPAND_ALL 'ExpA'

// Lists the records of an add-on handler as an outline that mirrors the
// folders under the add-ons folder (ordering prefixes such as "2_" left out
// of the titles, but kept for the order; add-ons directly in the folder come
// after the folders). It follows a background scan through the handler's
// notifications ('IAhc', 'IAdd', 'IAdr', 'IAaf'), so the handler's target
// should be this window. A double-click opens an add-on's About window;
// typing selects the first add-on whose file name begins with what was typed
// within a second; an add-on can be dragged out ('Elmn'); resources dropped
// on a row are answered with 'RsEd'.
//
// The window cannot be closed by the user; it lives as long as its owner
// keeps it. The handlers are borrowed and outlive the window; the document
// handler's preference owner keeps the frame under the frame key.
class QxAddOnsWindow : public QxWindow
{
public:
    QxAddOnsWindow(QxAddOnHandler* handler, BRect frame, QxDocumentHandler* documentHandler,
                   const char* title, const char* frameKey);
    ~QxAddOnsWindow() override;

    void MessageReceived(BMessage* message) override;

    QxAddOnsListView* ListView() const { return m_list; }
    QxAddOnHandler* AddOnHandler() const { return m_handler; }

    // Puts the record's row under its folders, making the folders missing.
    void PlaceAddOn(QxAddOnInfo* record);
    // Orders the outline (folders by their paths, then the add-ons of the
    // top level).
    void SortAddOns();
    // One typed character at time when (microseconds): a key more than a
    // second after the last starts the search anew. Beeps when no add-on
    // matches.
    void TypeAhead(char character, bigtime_t when);
    // Answers a drop of resources on a row (only a real drop).
    void ResourceDropped(BMessage* message);
    // Loads a record through the handler, for its drag image.
    void LoadAddOn(QxAddOnInfo* record);

private:
    const std::string& add_ons_path();
    void remove_add_on(QxAddOnInfo* record);
    void set_all_expanded(bool expanded);
    // The rows take their records' names and icons.
    void refresh_rows();

    QxAddOnHandler* m_handler;
    QxDocumentHandler* m_document_handler;
    QxAddOnsListView* m_list = nullptr;
    BScrollView* m_scroll_view = nullptr;
    std::string m_add_ons_path;
    bool m_has_add_ons_path = false;
    std::string m_frame_key;
    char m_typed[32] = {};
    bigtime_t m_last_key = 0;
};

#pragma once

#include <functional>
#include <vector>

#include "QxWindow.h"

class BMenuBar;
class QxPreferenceOwner;
class QxPreferenceView;

// Commands of the preferences window.
enum
{
    // "index": show that page.
    QX_PREFERENCES_SHOW_PAGE = 'Pref',
    QX_PREFERENCES_REVERT = 'Reve',
    QX_PREFERENCES_USE = 'Use!',
    QX_PREFERENCES_SAVE = 'Save',
};

// A window of preference pages with a bar to pick the page and the buttons
// "Revert", "Use" and "Save". With all pages it shows, besides the owner's,
// the application's pages and, for a document, its handler's first page;
// otherwise the owner's first page only. Each owner whose page it shows
// starts editing; Use and Save apply the pages' values to those owners.
// A window without pages says so and quits (IsEmpty()).
class QxPreferenceWindow : public QxWindow
{
public:
    // A null title is "Preferences". place, if given, gives the left-top of
    // the built window's frame where the owner remembers no frame for it.
    QxPreferenceWindow(QxPreferenceOwner* owner, const char* title, bool allPages,
                       bool quitAfterUseOrSave, const std::function<BPoint(BRect)>& place = {});
    ~QxPreferenceWindow() override;

    void MessageReceived(BMessage* message) override;
    bool QuitRequested() override;

    bool IsEmpty() const { return m_pages.empty(); }
    int32 CountPages() const { return int32(m_pages.size()); }
    QxPreferenceView* PageAt(int32 index) const;
    int32 ShownPage() const { return m_shown; }
    // Shows the owner's values again on the pages that belong to it; called
    // with the window locked.
    void RefreshPagesOf(QxPreferenceOwner* owner);

private:
    void collect_pages(QxPreferenceOwner* owner, bool firstOnly);
    void build();
    void show_page(int32 index);
    std::vector<QxPreferenceOwner*> page_owners() const;

    QxPreferenceOwner* m_owner;
    std::vector<QxPreferenceView*> m_pages;
    std::vector<QxPreferenceOwner*> m_page_owners;
    // Owners this window registered with, to be told of changes.
    std::vector<QxPreferenceOwner*> m_notifying;
    int32 m_shown = 0;
    BMenuBar* m_menu_bar = nullptr;
    bool m_quit_after_use_or_save;
};

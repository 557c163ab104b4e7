/*
 * Builds a window of preference pages gathered from one or more owners, and carries the user's
 * choices back to them. The constructor collects the pages, registers the window for refreshes,
 * lays everything out and shows it. Buttons and page items send messages to MessageReceived, which
 * moves values between the pages and the owners' to-edit copies and has the owners apply them.
 * Closing stores the frame with the main owner, where the next window looks for it.
 */
#include "QxPreferenceWindow.h"

#include <algorithm>

#include <Application.h>
#include <Button.h>
#include <MenuBar.h>
#include <View.h>

#include "QxAlert.h"
#include "QxCloseOnEscape.h"
#include "QxDocument.h"
#include "QxDocumentHandler.h"
#include "QxEtchedBackground.h"
#include "QxPreferenceMenuItem.h"
#include "QxPreferenceOwner.h"
#include "QxPreferenceView.h"

static const float kMenuBarHeight = 20;
static const float kButtonWidth = 64;
static const float kButtonHeight = 15;

QxPreferenceWindow::QxPreferenceWindow(QxPreferenceOwner* owner, const char* title, bool allPages,
                                       bool quitAfterUseOrSave,
                                       const std::function<BPoint(BRect)>& place)
    : QxWindow(BRect(100, 100, 200, 200), title ? title : "Preferences", B_TITLED_WINDOW,
               B_NOT_RESIZABLE | B_NOT_ZOOMABLE, owner, "PreferencesWindow"),
      m_owner(owner), m_quit_after_use_or_save(quitAfterUseOrSave)
{
    SetQxFlags(QX_PREFERENCES_WINDOW_KIND);
    Lock();
    bool remembered = false;
    if (owner) {
        BRect last;
        owner->LockPreferences();
        status_t status = owner->PreferencesToSave()->FindRect("PreferenceWindowFrame", &last);
        owner->UnlockPreferences();
        // Only the position is taken over; build works out the size from the pages.
        remembered = status == B_OK && last.IsValid();
        if (remembered)
            MoveTo(last.LeftTop());
    }

    BMessenger self(this);
    if (allPages) {
        QxPreferenceOwner* application = dynamic_cast<QxPreferenceOwner*>(be_app);
        if (application) {
            collect_pages(application, false);
            application->AddWindowToNotify(self);
        }
        QxDocumentHandler* handler = dynamic_cast<QxDocumentHandler*>(owner);
        QxDocument* document = dynamic_cast<QxDocument*>(owner);
        // When the handler is the application itself, its pages were collected above and would
        // otherwise appear twice.
        if (handler && owner != application)
            collect_pages(handler, false);
        if (document) {
            if (QxDocumentHandler* documentHandler = document->DocumentHandler()) {
                collect_pages(documentHandler, true);
                documentHandler->AddWindowToNotify(self);
            }
            collect_pages(document, false);
        }
        if ((handler || document) && owner)
            owner->AddWindowToNotify(self);
    } else if (owner) {
        collect_pages(owner, true);
        owner->AddWindowToNotify(self);
    }

    // Returns before build and Show, so m_menu_bar stays null and the looper does not run. The
    // creator has to check IsEmpty and quit the window, as OpenPreferencesWindow does.
    if (m_pages.empty()) {
        Unlock();
        qx_alert("error", "There are no user settable preferences.", "OK");
        return;
    }
    build();
    QxCloseOnEscape(this);
    // Placed once its size is known, before it is seen.
    if (!remembered && place)
        MoveTo(place(Frame()));
    Unlock();
    Show();
}

QxPreferenceWindow::~QxPreferenceWindow() = default;

void QxPreferenceWindow::collect_pages(QxPreferenceOwner* owner, bool firstOnly)
{
    // Asks for pages until the owner returns null, so GetPreferenceEditor must return null past
    // its last page or this never ends. Both vectors grow together: m_page_owners[i] is the owner
    // of m_pages[i].
    for (int32 index = 0;; index++) {
        QxPreferenceView* page = owner->GetPreferenceEditor(index);
        if (!page)
            break;
        m_pages.push_back(page);
        m_page_owners.push_back(owner);
        if (firstOnly)
            break;
    }
}

// Gives each owner once, in order of first appearance: pages owned by A, A, B yield A, B. An owner
// with several pages is thus started, reverted or applied once per command.
std::vector<QxPreferenceOwner*> QxPreferenceWindow::page_owners() const
{
    std::vector<QxPreferenceOwner*> owners;
    for (QxPreferenceOwner* owner : m_page_owners) {
        if (std::find(owners.begin(), owners.end(), owner) == owners.end())
            owners.push_back(owner);
    }
    return owners;
}

void QxPreferenceWindow::build()
{
    // The minimum of 222 fits the three buttons with 5 pixels at either edge and 10 between them:
    // Revert spans 5 to 69, Use 79 to 143, Save 153 to 217.
    float width = 222;
    float tallest = 0;
    for (QxPreferenceView* page : m_pages) {
        width = std::max(width, page->Frame().Width());
        tallest = std::max(tallest, page->Frame().Height());
    }
    // With a tallest page of 100 the height is 160. The pages start at 20, the etched line lies at
    // 123 and the buttons run from 130 to 145.
    float height = kMenuBarHeight + 40 + tallest;
    ResizeTo(width, height);
    BRect bounds(0, 0, width, height);

    QxEtchedBackground* background = new QxEtchedBackground(bounds, kMenuBarHeight + tallest + 3);
    AddChild(background);
    m_menu_bar = new BMenuBar(BRect(0, 0, width, kMenuBarHeight - 1), "menubar",
                              B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, false);
    for (size_t index = 0; index < m_pages.size(); index++) {
        // The index sent is the page's place in m_pages, and items are added in that same order,
        // so show_page can use one index for both.
        BMessage* message = new BMessage(QX_PREFERENCES_SHOW_PAGE);
        message->AddInt32("index", int32(index));
        m_menu_bar->AddItem(new QxPreferenceMenuItem(m_pages[index]->Name(), message));
    }
    background->AddChild(m_menu_bar);

    // Must come before the pages are refreshed below, since they show the to-edit copy that this
    // fills.
    for (QxPreferenceOwner* owner : page_owners())
        owner->StartEditing();
    for (size_t index = 0; index < m_pages.size(); index++) {
        QxPreferenceView* page = m_pages[index];
        page->MoveTo(0, kMenuBarHeight);
        page->SetViewColor(background->ViewColor());
        // Such a page is widened to the window but keeps its height, so it does not run over the
        // buttons.
        if (page->ResizingMode() == B_FOLLOW_ALL_SIDES)
            page->ResizeTo(width, page->Frame().Height());
        background->AddChild(page);
        // All pages lie at the same spot, so only the first stays visible, matching m_shown = 0.
        if (index > 0)
            page->Hide();
        page->RefreshFromPreferences();
    }

    float top = bounds.bottom - 30;
    struct Button
    {
        const char* label;
        const char* name;
        uint32 what;
        float left;
    };
    const Button buttons[] = {
        {"Revert", "revert", QX_PREFERENCES_REVERT, 5},
        {"Use", "use", QX_PREFERENCES_USE, bounds.right - 143},
        {"Save", "save", QX_PREFERENCES_SAVE, bounds.right - 69},
    };
    // No target is set: a control without one sends its message to the window it is attached to,
    // and so to MessageReceived.
    for (const Button& button : buttons)
        background->AddChild(new BButton(
            BRect(button.left, top, button.left + kButtonWidth, top + kButtonHeight), button.name,
            button.label, new BMessage(button.what), B_FOLLOW_LEFT | B_FOLLOW_TOP));
    if (auto* first = dynamic_cast<QxPreferenceMenuItem*>(m_menu_bar->ItemAt(0)))
        first->SelectItem(true);
    m_shown = 0;
}

QxPreferenceView* QxPreferenceWindow::PageAt(int32 index) const
{
    if (index < 0 || index >= int32(m_pages.size()))
        return nullptr;
    return m_pages[size_t(index)];
}

void QxPreferenceWindow::show_page(int32 index)
{
    // A message without an index arrives as -1 and is ignored here. Hide and Show calls nest in a
    // BView, so each page must get them in pairs.
    if (index < 0 || index >= int32(m_pages.size()) || index == m_shown)
        return;
    m_pages[size_t(m_shown)]->Hide();
    m_pages[size_t(index)]->Show();
    if (auto* item = dynamic_cast<QxPreferenceMenuItem*>(m_menu_bar->ItemAt(m_shown)))
        item->SelectItem(false);
    if (auto* item = dynamic_cast<QxPreferenceMenuItem*>(m_menu_bar->ItemAt(index)))
        item->SelectItem(true);
    m_shown = index;
}

void QxPreferenceWindow::RefreshPagesOf(QxPreferenceOwner* owner)
{
    for (size_t index = 0; index < m_pages.size(); index++) {
        if (m_page_owners[index] == owner)
            m_pages[index]->RefreshFromPreferences();
    }
}

void QxPreferenceWindow::MessageReceived(BMessage* message)
{
    switch (message->what) {
    case QX_PREFERENCES_SHOW_PAGE:
        show_page(message->GetInt32("index", -1));
        break;
    // All owners restore their to-edit copies before any page reads from them.
    case QX_PREFERENCES_REVERT:
        for (QxPreferenceOwner* owner : page_owners())
            owner->Revert();
        for (QxPreferenceView* page : m_pages)
            page->RefreshFromPreferences();
        break;
    case QX_PREFERENCES_USE:
    case QX_PREFERENCES_SAVE:
        // Every page stores its values before any owner applies them, because Use and Save take
        // over the whole to-edit copy. With two pages of one owner, applying after the first would
        // miss the second's values.
        for (QxPreferenceView* page : m_pages)
            page->StoreToPreferences();
        for (QxPreferenceOwner* owner : page_owners()) {
            if (message->what == QX_PREFERENCES_USE)
                owner->Use();
            else
                owner->Save();
        }
        // Posted rather than called, so QuitRequested runs after this message is done. The frame
        // is then stored after Save has replaced the to-save copy, and is not overwritten by it.
        if (m_quit_after_use_or_save)
            PostMessage(B_QUIT_REQUESTED);
        break;
    default:
        QxWindow::MessageReceived(message);
        break;
    }
}

bool QxPreferenceWindow::QuitRequested()
{
    // Uses the key the constructor looks up. The frame goes only into the to-save copy, and an
    // owner with a settings file writes it out at the latest in its destructor.
    if (m_owner)
        m_owner->StorePreferenceFrame("PreferenceWindowFrame", Frame());
    return true;
}

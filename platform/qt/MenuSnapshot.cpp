/*
 * Turns a BMenu tree into plain data and shows that data as a QMenu. snapshot_menu() walks the
 * layer's menu on the caller's thread, drawing subclassed items into images; fill_menu() later
 * builds the Qt menu from the copy, noting which action stands for which item.
 * run_menu_on_qt_thread() shows it and maps the choice back to a BMenuItem pointer, which is
 * carried along and handed back. open_menu_for_view() joins the halves: it takes the snapshot,
 * posts the showing to the Qt thread and sends the result back as a message.
 */
#include "MenuSnapshot.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <QWidgetAction>

#include <atomic>
#include <cctype>
#include <cmath>
#include <functional>
#include <typeinfo>

#include <Menu.h>
#include <MenuItem.h>

#include <Message.h>
#include <Messenger.h>
#include <View.h>

#include "ImageSurface.h"
#include "NativeSurface.h"
#include "NativeWindow.h"
#include "PointerState.h"
#include "QtBridge.h"
#include "TestHooks.h"
#include "ViewState.h"

namespace BPrivate {

namespace {

// An item that draws itself, shown as its picture: highlighted while the
// pointer is over it or the keys have made it the menu's active item, chosen
// by a click (the keys choose it through its action, as any other item).
class PictureItem : public QWidget
{
public:
    PictureItem(const QImage& normal, const QImage& selected, bool enabled,
                std::function<void()> chosen)
        : m_normal(normal), m_selected(selected), m_enabled(enabled), m_chosen(std::move(chosen))
    {
        // Without tracking, Qt sends a widget moves only while a button is held.
        setMouseTracking(true);
        // The margins match paintEvent(): 24 pixels on the left and 4 on the right, 2 above and 2
        // below. A 100 by 16 image asks for at least 128 by 20.
        setMinimumSize(normal.width() + 28, normal.height() + 4);
    }
    void SetAction(QMenu* menu, QAction* action)
    {
        m_menu = menu;
        m_action = action;
        // Key navigation changes the active action without any event reaching this widget, so the
        // menu's signal triggers the repaint. Passing this as the context ends the connection with
        // the widget.
        QObject::connect(menu, &QMenu::hovered, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        bool lit = m_hover || (m_menu != nullptr && m_menu->activeAction() == m_action);
        if (lit && m_enabled)
            painter.fillRect(rect(), palette().highlight());
        painter.drawImage(QPoint(24, 2), lit && m_enabled ? m_selected : m_normal);
    }
    void enterEvent(QEnterEvent*) override
    {
        m_hover = true;
        // Moves the menu's own active item here, so that pointer and keys agree on which item is
        // lit.
        if (m_menu != nullptr && m_enabled)
            m_menu->setActiveAction(m_action);
        update();
    }
    void leaveEvent(QEvent*) override
    {
        m_hover = false;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The widget that took the press also gets the release, even when the pointer has left it,
        // so a release outside the item chooses nothing.
        if (m_enabled && rect().contains(event->position().toPoint()))
            m_chosen();
    }

private:
    QImage m_normal;
    QImage m_selected;
    bool m_enabled;
    bool m_hover = false;
    std::function<void()> m_chosen;
    QMenu* m_menu = nullptr;
    QAction* m_action = nullptr;
};

// Keeps the click that opened a menu from choosing in it. Menus open at or
// under the pointer, so that click's release (and the small moves of a hand
// during it) land on an item and would pick it by accident. A release
// counts once the menu has had a press of its own (click, move, click) or
// the pointer has been dragged away from where the menu opened
// (press, drag, release). It also keeps the layer's pointer state up to
// date while the menu holds the pointer, so that nobody waits for a release
// the window never saw.
class ClickGuard : public QObject
{
public:
    explicit ClickGuard(QPoint openedAt) : m_opened_at(openedAt) {}

protected:
    // Returning true swallows the event. The pointer state is updated before that decision, so a
    // swallowed release is still recorded.
    bool eventFilter(QObject* object, QEvent* event) override
    {
        QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
            return QObject::eventFilter(object, event);
        QMouseEvent* mouse = static_cast<QMouseEvent*>(event);
        QPoint global = mouse->globalPosition().toPoint();
        set_pointer_position(BPoint(global.x(), global.y()));
        // On a release, buttons() no longer includes the button let go, so the state shows it as
        // up.
        set_pointer_buttons(qt_buttons_to_layer(mouse->buttons()));
        // The distance must exceed kSlop: from an opening at (100, 100), a move to (104, 103)
        // measures 7 and is still a click, while (105, 104) measures 9 and counts as a drag. Both
        // flags stay set for the life of the menu.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            m_pressed = true;
        else if (type == QEvent::MouseMove && (global - m_opened_at).manhattanLength() > kSlop)
            m_dragged = true;
        else if (type == QEvent::MouseButtonRelease && !m_pressed && !m_dragged)
            return true;
        return QObject::eventFilter(object, event);
    }

private:
    // Manhattan pixels a click may wander and still be a click.
    static constexpr int kSlop = 8;
    QPoint m_opened_at;
    bool m_pressed = false;
    bool m_dragged = false;
};

} // namespace

// Draws a subclass's item content into an image: the menu view is pointed
// at the image for the time of the call.
static void draw_custom_item(BMenu* menu, BMenuItem* item, MenuSnapshot::Entry& entry)
{
    // A menu attached to a window is not redirected; its entry keeps null images, and fill_menu()
    // then shows the label instead.
    if (menu->Window() != nullptr)
        return;
    float width = 0, height = 0;
    item->ContentSize(&width, &height);
    // Rounds up and adds one pixel: a width of 80.2 gives 82. BRect edges are inclusive, so the
    // frame below runs from 0 to 81.
    int pixelWidth = int(std::ceil(width)) + 1;
    int pixelHeight = int(std::ceil(height)) + 1;
    // A content size of 0 gives 1 pixel here and so no picture; the item falls back to its label,
    // as it does above 2000 pixels.
    if (pixelWidth < 2 || pixelHeight < 2 || pixelWidth > 2000 || pixelHeight > 2000)
        return;
    ViewState* state = view_state(menu);
    // The live view and item are borrowed for the drawing, so their geometry is kept here and put
    // back at the end.
    BRect savedFrame = state->frame;
    BPoint savedOrigin = state->origin;
    BRect savedItemFrame = item->Frame();
    state->frame = BRect(0, 0, pixelWidth - 1, pixelHeight - 1);
    state->origin = BPoint(0, 0);
    // The content location is the image's corner.
    item->SetFrameForDrawing(BRect(-14, -1, pixelWidth - 1, pixelHeight - 1));
    // The first pass draws the normal picture, the second the selected one, each on a fresh
    // transparent image.
    for (int selected = 0; selected < 2; selected++) {
        QImage image(pixelWidth, pixelHeight, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        ImageSurface surface(pixels_of(image, B_RGBA32));
        set_view_surface(menu, &surface, nullptr, nullptr);
        item->SetSelectedForDrawing(selected != 0);
        // Only the content: the native menu draws the highlight behind it.
        item->DrawContentForMenu();
        // The surface and its image are locals of this pass, so the view must let go of them
        // before they are destroyed.
        set_view_surface(menu, nullptr, nullptr, nullptr);
        (selected ? entry.selected_image : entry.image) = image;
    }
    item->SetSelectedForDrawing(false);
    item->SetFrameForDrawing(savedItemFrame);
    state->frame = savedFrame;
    state->origin = savedOrigin;
}

// Never returns null: a null menu gives an empty snapshot. Must run where the menu may be read and
// drawn, since custom items are painted during the walk.
std::unique_ptr<MenuSnapshot> snapshot_menu(BMenu* menu)
{
    auto snapshot = std::make_unique<MenuSnapshot>();
    if (menu == nullptr)
        return snapshot;
    snapshot->radio = menu->IsRadioMode();
    snapshot->enabled = menu->IsEnabled();
    // ItemAt() giving null past the last item ends the loop.
    for (int32 i = 0; BMenuItem* item = menu->ItemAt(i); i++) {
        MenuSnapshot::Entry entry;
        entry.item = item;
        entry.separator = dynamic_cast<BSeparatorItem*>(item) != nullptr;
        if (!entry.separator) {
            entry.label = item->Label() ? item->Label() : "";
            // Going through unsigned char keeps a character above 127 from being sign-extended:
            // byte 0xE9 becomes 233, not 0xFFFFFFE9.
            entry.shortcut = uint32((unsigned char)item->Shortcut(&entry.modifiers));
            entry.enabled = item->IsEnabled();
            entry.marked = item->IsMarked();
            // Compares the exact dynamic type, so an instance of any subclass is drawn as a
            // picture, even if the subclass changes nothing about drawing.
            if (typeid(*item) != typeid(BMenuItem))
                draw_custom_item(menu, item, entry);
            if (item->Submenu() != nullptr)
                entry.submenu = snapshot_menu(item->Submenu());
        }
        // An entry owns its submenu through a unique_ptr, so it can only be moved.
        snapshot->entries.push_back(std::move(entry));
    }
    return snapshot;
}

static QKeySequence shortcut_sequence(uint32 shortcut, uint32 modifiers)
{
    // Shortcuts fire with Ctrl (see WindowState::HandleShortcut).
    int key = int(toupper(int(shortcut)));
    // Qt's letter keys have the upper-case character codes, hence the toupper() above: 'n' (110)
    // becomes 78, which is Qt::Key_N, and with modifier bit 0x1 the result is Ctrl+Shift+N.
    int combination = Qt::CTRL | key;
    if (modifiers & 0x1)
        combination |= Qt::SHIFT;
    if (modifiers & 0x40)
        combination |= Qt::ALT;
    return QKeySequence(combination);
}

// Recurses through submenus, appending to the same two lists. actions and labels grow in step, one
// element for each entry that is neither a separator nor a submenu, so one index serves both.
// prefix builds paths such as "File/Open", and top remains the outermost menu at every depth.
static void fill_menu(QMenu* qmenu, const MenuSnapshot& menu,
                      std::vector<std::pair<QAction*, BMenuItem*>>& actions,
                      std::vector<std::string>& labels, const std::string& prefix, QMenu* top,
                      BMenuItem** picked)
{
    QActionGroup* group = nullptr;
    if (menu.radio) {
        group = new QActionGroup(qmenu);
        group->setExclusive(true);
    }
    for (const MenuSnapshot::Entry& entry : menu.entries) {
        if (entry.separator) {
            qmenu->addSeparator();
            continue;
        }
        QString label = QString::fromUtf8(entry.label.c_str());
        if (entry.submenu != nullptr) {
            QMenu* sub = qmenu->addMenu(label);
            // A submenu can be disabled through its item or through its own menu; either is
            // enough.
            sub->setEnabled(entry.enabled && entry.submenu->enabled);
            fill_menu(sub, *entry.submenu, actions, labels, prefix + entry.label + "/", top,
                      picked);
            continue;
        }
        QAction* action;
        if (!entry.image.isNull()) {
            QWidgetAction* widgetAction = new QWidgetAction(qmenu);
            BMenuItem* item = entry.item;
            // A click on the widget does not trigger its action, so the callback stores the item
            // in picked itself. It closes top rather than qmenu, so that a choice inside a submenu
            // ends the whole menu.
            PictureItem* picture = new PictureItem(entry.image, entry.selected_image,
                                                   entry.enabled && menu.enabled,
                                                   [top, picked, item] {
                                                       *picked = item;
                                                       top->close();
                                                   });
            picture->SetAction(qmenu, widgetAction);
            widgetAction->setDefaultWidget(picture);
            widgetAction->setToolTip(label);
            widgetAction->setText(label);
            qmenu->addAction(widgetAction);
            action = widgetAction;
        } else {
            action = qmenu->addAction(label);
        }
        action->setEnabled(entry.enabled && menu.enabled);
        // In radio mode unmarked items are checkable too, so that they can join the exclusive
        // group.
        if (entry.marked || menu.radio) {
            action->setCheckable(true);
            action->setChecked(entry.marked);
            if (group != nullptr)
                group->addAction(action);
        }
        if (entry.shortcut != 0) {
            action->setShortcut(shortcut_sequence(entry.shortcut, entry.modifiers));
            // Confines the key to the menu itself: it is displayed beside the item but is not
            // taken as a shortcut for the whole window.
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        actions.emplace_back(action, entry.item);
        // A disabled entry gets an empty label instead of being left out, which keeps the indexes
        // aligned with actions.
        if (action->isEnabled())
            labels.push_back(prefix + entry.label);
        else
            labels.push_back(std::string());
    }
}

namespace {
// Atomic, so menus_open() can be asked from any thread while the Qt thread shows a menu.
std::atomic<int32> s_menus_open{0};

// Counts a shown menu for the time of its scope.
struct OpenMenuCount
{
    OpenMenuCount() { s_menus_open++; }
    ~OpenMenuCount() { s_menus_open--; }
};
} // namespace

int32 menus_open()
{
    return s_menus_open.load();
}

BMenuItem* run_menu_on_qt_thread(const MenuSnapshot& menu, QPoint where)
{
    // Counted by scope, so every return below lowers the count again.
    OpenMenuCount counted;
    QMenu qmenu;
    std::vector<std::pair<QAction*, BMenuItem*>> actions;
    std::vector<std::string> labels;
    BMenuItem* picked = nullptr;
    fill_menu(&qmenu, menu, actions, labels, std::string(), &qmenu, &picked);
    // The guard measures drags from the pointer's last known position, which need not be where the
    // menu is placed.
    BPoint pointer = pointer_state().screen_where;
    ClickGuard guard(QPoint(int(pointer.x), int(pointer.y)));
    qmenu.installEventFilter(&guard);
    // Submenus and picture widgets receive their own mouse events, which a filter on the outer
    // menu would not see. This has to follow fill_menu(), which creates them.
    for (QWidget* widget : qmenu.findChildren<QWidget*>())
        widget->installEventFilter(&guard);

    BTestInput::MenuAnswerer answerer = test_menu_answerer();
    // With a test answerer the menu is shown without blocking. The answer indexes only the
    // pickable entries: for labels "Open", "" and "Quit", answer 1 means Quit, the item at
    // actions[2]. An answer out of range counts as no choice.
    if (answerer) {
        qmenu.popup(where);
        std::vector<std::string> pickable;
        std::vector<BMenuItem*> items;
        for (size_t i = 0; i < labels.size(); i++) {
            if (!labels[i].empty()) {
                pickable.push_back(labels[i]);
                items.push_back(actions[i].second);
            }
        }
        int32 index = answerer(pickable);
        qmenu.close();
        if (index < 0 || index >= int32(items.size()))
            return nullptr;
        return items[size_t(index)];
    }
    QAction* chosen = qmenu.exec(where);
    // Checked before the action, because a clicked picture is reported only through picked.
    if (picked != nullptr)
        return picked;
    // A dismissed menu leaves chosen null, which matches no action, so the result is null.
    for (auto& [action, item] : actions) {
        if (action == chosen)
            return item;
    }
    return nullptr;
}

BMenuItem* run_menu_on_qt_thread(const MenuSnapshot& menu, BPoint where)
{
    return run_menu_on_qt_thread(menu, QPoint(int(where.x), int(where.y)));
}

std::shared_ptr<const MenuSnapshot> share_menu_snapshot(BMenu* menu)
{
    return snapshot_menu(menu);
}

// Returns without waiting for the choice. The snapshot is taken here, on the caller's thread, and
// the posted job shares ownership of it until it has run.
void open_menu_for_view(BView* owner, BMenu* menu, BPoint screenWhere)
{
    std::shared_ptr<MenuSnapshot> snapshot = snapshot_menu(menu);
    BMessenger target(owner);
    QPoint at(int(screenWhere.x), int(screenWhere.y));
    qt_post([snapshot, target, at] {
        BMenuItem* chosen = run_menu_on_qt_thread(*snapshot, at);
        // Sent even when nothing was chosen, with a null item, so the target also learns that the
        // menu has closed.
        BMessage message(B_MENU_CHOSEN_COMMAND);
        message.AddPointer("item", chosen);
        target.SendMessage(&message, (BHandler*)nullptr, 0);
    });
}

// Searches submenus depth first. item is only compared and never dereferenced, so a pointer that
// came back in a message can be checked here before use.
bool menu_contains(BMenu* menu, BMenuItem* item)
{
    if (menu == nullptr || item == nullptr)
        return false;
    for (int32 i = 0; BMenuItem* each = menu->ItemAt(i); i++) {
        if (each == item || menu_contains(each->Submenu(), item))
            return true;
    }
    return false;
}

} // namespace BPrivate

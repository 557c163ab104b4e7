/*
 * Stands in for the user in tests: pointer, key, wheel, drop and menu input goes to a window's
 * native window or to the open Qt popup, and the outcome can be read back. Calls that name a
 * window mostly pass through with_native, which runs a job on the Qt thread and waits for it; menu
 * calls use qt_call directly. Delivered input may still sit in the window's queue, so a test calls
 * WaitForWindow before it checks results. The answer hooks are shared by all threads under one
 * mutex and are fetched as copies.
 */
#include <TestInput.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <chrono>
#include <mutex>
#include <thread>

#include <Message.h>
#include <Messenger.h>
#include <Window.h>

#include "NativeWindow.h"
#include "PointerState.h"
#include "QtBridge.h"
#include "TestHooks.h"
#include "WindowState.h"

using namespace BPrivate;

namespace {

std::mutex s_mutex;
BTestInput::AlertAnswerer s_alert_answerer;
BTestInput::MenuAnswerer s_menu_answerer;
BTestInput::FilePanelAnswerer s_file_panel_answerer;

// Runs job with the window's native window on the Qt thread and waits.
status_t with_native(BWindow* window, const std::function<void(NativeWindow*)>& job)
{
    if (window == nullptr)
        return B_BAD_VALUE;
    // Holding the port by shared_ptr keeps it alive for the whole wait, whatever happens to the
    // window's own reference.
    std::shared_ptr<WindowPort> port = window->State()->port;
    // Tells the two failures apart: B_ERROR when the job could not run on the Qt thread,
    // B_BAD_VALUE when it ran but there was no native window.
    bool found = false;
    if (!qt_call([&] {
            // Tested inside the job, on the thread that goes on to use the pointer; a test made
            // before the call could be out of date by the time the job ran.
            if (port->native != nullptr) {
                found = true;
                job(port->native);
            }
        }))
        return B_ERROR;
    return found ? B_OK : B_BAD_VALUE;
}

// What a Qt key event needs: the key code, and the text it types, which is empty for keys such as
// the arrows.
struct KeyInfo
{
    int qtKey;
    QString text;
};

// Picks the key by the first byte, so bytes must not be null or empty; KeyDown and MenuKey check
// that first. The named keys are matched before anything else, since their values are control
// codes that would otherwise be passed on as plain text.
KeyInfo key_for(const char* bytes)
{
    unsigned char c = (unsigned char)bytes[0];
    switch (c) {
    case B_BACKSPACE:
        return {Qt::Key_Backspace, QString()};
    case B_ENTER:
        // Qt's own Return key carries a carriage return as its text, not the newline that B_ENTER
        // is.
        return {Qt::Key_Return, QStringLiteral("\r")};
    case B_TAB:
        return {Qt::Key_Tab, QStringLiteral("\t")};
    case B_ESCAPE:
        return {Qt::Key_Escape, QString()};
    case B_LEFT_ARROW:
        return {Qt::Key_Left, QString()};
    case B_RIGHT_ARROW:
        return {Qt::Key_Right, QString()};
    case B_UP_ARROW:
        return {Qt::Key_Up, QString()};
    case B_DOWN_ARROW:
        return {Qt::Key_Down, QString()};
    case B_DELETE:
        return {Qt::Key_Delete, QString()};
    case B_HOME:
        return {Qt::Key_Home, QString()};
    case B_END:
        return {Qt::Key_End, QString()};
    case B_PAGE_UP:
        return {Qt::Key_PageUp, QString()};
    case B_PAGE_DOWN:
        return {Qt::Key_PageDown, QString()};
    default:
        break;
    }
    QString text = QString::fromUtf8(bytes);
    // Qt has one code for both cases of a letter, so "a" and "A" both give Key_A and differ only
    // in text. Other ASCII characters are their own code: "1" gives 49. Beyond ASCII the first
    // byte is only part of a character, so the decoded text supplies the code.
    int key = 0;
    if (c >= 'a' && c <= 'z')
        key = Qt::Key_A + (c - 'a');
    else if (c >= 'A' && c <= 'Z')
        key = Qt::Key_A + (c - 'A');
    else if (c < 0x80)
        key = c;
    else if (!text.isEmpty())
        key = text[0].unicode();
    return {key, text};
}

} // namespace

namespace BPrivate {
BTestInput::AlertAnswerer test_alert_answerer()
{
    // The copy is made under the lock and called by the caller after it is released, so an
    // answerer may itself install another one without deadlock.
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_alert_answerer;
}
BTestInput::MenuAnswerer test_menu_answerer()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_menu_answerer;
}
BTestInput::FilePanelAnswerer test_file_panel_answerer()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    return s_file_panel_answerer;
}
} // namespace BPrivate

// Replaces the whole shared pointer state rather than single fields. No window is involved;
// DragOver later takes its modifiers from this state.
void BTestInput::SetPointer(BPoint screenWhere, uint32 buttons, uint32 modifiers, float pressure)
{
    PointerState state;
    state.screen_where = screenWhere;
    state.buttons = buttons;
    state.modifiers = modifiers;
    state.pressure = pressure;
    set_pointer_state(state);
}

status_t BTestInput::MouseDown(BWindow* window, BPoint where, uint32 buttons, uint32 modifiers)
{
    return with_native(window, [&](NativeWindow* native) {
        native->DeliverMouse(B_MOUSE_DOWN, QPointF(where.x, where.y), buttons, modifiers);
    });
}

status_t BTestInput::MouseMoved(BWindow* window, BPoint where, uint32 buttons, uint32 modifiers)
{
    return with_native(window, [&](NativeWindow* native) {
        native->DeliverMouse(B_MOUSE_MOVED, QPointF(where.x, where.y), buttons, modifiers);
    });
}

status_t BTestInput::MouseUp(BWindow* window, BPoint where, uint32 buttons, uint32 modifiers)
{
    return with_native(window, [&](NativeWindow* native) {
        native->DeliverMouse(B_MOUSE_UP, QPointF(where.x, where.y), buttons, modifiers);
    });
}

status_t BTestInput::Wheel(BWindow* window, BPoint where, float deltaX, float deltaY,
                           uint32 modifiers)
{
    return with_native(window, [&](NativeWindow* native) {
        native->DeliverWheel(QPointF(where.x, where.y), deltaX, deltaY, modifiers);
    });
}

status_t BTestInput::KeyDown(BWindow* window, const char* bytes, uint32 modifiers)
{
    if (bytes == nullptr || bytes[0] == '\0')
        return B_BAD_VALUE;
    KeyInfo key = key_for(bytes);
    // Press and release go out in one job, so no other work queued for the Qt thread comes between
    // them.
    return with_native(window, [&](NativeWindow* native) {
        native->DeliverKey(B_KEY_DOWN, key.text, key.qtKey, 0, modifiers, false);
        native->DeliverKey(B_KEY_UP, key.text, key.qtKey, 0, modifiers, false);
    });
}

status_t BTestInput::TypeText(BWindow* window, const char* text)
{
    if (text == nullptr)
        return B_BAD_VALUE;
    QString all = QString::fromUtf8(text);
    // Each character becomes a full press and release without modifiers, capitals included. A
    // failure stops the loop, with the characters before it already delivered.
    for (QChar c : all) {
        QByteArray bytes = QString(c).toUtf8();
        status_t result = KeyDown(window, bytes.constData(), 0);
        if (result != B_OK)
            return result;
    }
    return B_OK;
}

status_t BTestInput::DropFiles(BWindow* window, BPoint where, const std::vector<std::string>& paths)
{
    QStringList list;
    for (const std::string& path : paths)
        list.append(QString::fromStdString(path));
    return with_native(window, [&](NativeWindow* native) {
        native->DeliverRefs(QPointF(where.x, where.y), list);
    });
}

status_t BTestInput::DragOver(BWindow* window, BPoint where, const BMessage& message)
{
    // A drag is a pointer move with the primary button held and the message attached. Passing the
    // message's address is enough because with_native waits until the job is done.
    return with_native(window, [&](NativeWindow* native) {
        native->DeliverMouse(B_MOUSE_MOVED, QPointF(where.x, where.y), B_PRIMARY_MOUSE_BUTTON,
                             pointer_state().modifiers, &message);
    });
}

status_t BTestInput::DropMessage(BWindow* window, BPoint where, const BMessage& message)
{
    return with_native(window, [&](NativeWindow* native) {
        native->DeliverDroppedMessage(QPointF(where.x, where.y), message);
    });
}

status_t BTestInput::CloseWindow(BWindow* window)
{
    // The result of close() is not looked at: B_OK means the window was asked to close, not that
    // it did.
    return with_native(window, [](NativeWindow* native) { native->close(); });
}

status_t BTestInput::WaitForWindow(BWindow* window)
{
    if (window == nullptr)
        return B_BAD_VALUE;
    // The sync message needs an answer from the window's own thread, so call this from another
    // one. It gives up after 100 rounds and then still answers B_OK.
    BMessenger messenger(window);
    // Rounds until the window finds its queue empty: what the input made
    // the window post to itself is handled too.
    for (int32 round = 0; round < 100; round++) {
        // The native side has posted everything once this returns, but for
        // what found the window's queue full and waits to be sent again.
        bool held = false;
        // Retried before the sync is sent, so that messages which now fit into the queue stand
        // ahead of it. With no native window the job does not run, held stays false, and the
        // window's answer alone decides.
        with_native(window, [&held](NativeWindow* native) { held = !native->RetryPending(); });
        BMessage sync(B_WINDOW_SYNC_COMMAND);
        BMessage reply;
        status_t result = messenger.SendMessage(&sync, &reply);
        if (result != B_OK)
            return result;
        if (reply.what != B_WINDOW_SYNC_COMMAND)
            return B_ERROR;
        // A reply without an "idle" field counts as idle.
        if (reply.GetBool("idle", true) && !held)
            break;
    }
    // And the drawing the window sent has reached its native window.
    qt_call([] {});
    return B_OK;
}

status_t BTestInput::NativeColorAt(BWindow* window, BPoint where, rgb_color* color)
{
    if (color == nullptr)
        return B_BAD_VALUE;
    // Separates a point outside the image from a failed call; in both cases color is left
    // untouched.
    status_t inside = B_BAD_VALUE;
    status_t result = with_native(window, [&](NativeWindow* native) {
        // Truncated to whole pixels: (3.9, 7.2) reads pixel (3, 7).
        QPoint point(int(where.x), int(where.y));
        if (!native->Front().rect().contains(point))
            return;
        QRgb pixel = native->Front().pixel(point);
        *color = make_color(uint8(qRed(pixel)), uint8(qGreen(pixel)), uint8(qBlue(pixel)), 255);
        inside = B_OK;
    });
    return result != B_OK ? result : inside;
}

bool BTestInput::NativeIsVisible(BWindow* window)
{
    // Stays false when there is no window or native window to ask, so false does not prove that a
    // hidden window exists.
    bool visible = false;
    with_native(window, [&](NativeWindow* native) { visible = native->isVisible(); });
    return visible;
}

void BTestInput::AnswerAlerts(AlertAnswerer answerer)
{
    // The answerer stays installed until the next call replaces it; an empty function takes it
    // away.
    std::lock_guard<std::mutex> lock(s_mutex);
    s_alert_answerer = std::move(answerer);
}

void BTestInput::AnswerMenus(MenuAnswerer answerer)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_menu_answerer = std::move(answerer);
}

void BTestInput::AnswerFilePanels(FilePanelAnswerer answerer)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    s_file_panel_answerer = std::move(answerer);
}

void BTestInput::ForgetFilePanelChoices()
{
    BPrivate::forget_last_panel_directory();
}

namespace {

// The innermost open menu; on the Qt thread.
QMenu* open_menu()
{
    // The cast gives null when the active popup is something other than a menu, such as a combo
    // box's list.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Polls every 2 ms for up to 30 seconds and answers false on timeout. It sleeps on the calling
// thread, so on the Qt thread it would hold up the very menu it waits for.
bool wait_for_menu_state(bool open)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (BTestInput::IsMenuOpen() != open) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The menu is shown (or gone) on the Qt side before anyone looks.
    qt_call([] {});
    return true;
}

} // namespace

bool BTestInput::IsMenuOpen()
{
    bool open = false;
    qt_call([&] {
        QMenu* menu = open_menu();
        open = menu != nullptr && menu->isVisible();
    });
    return open;
}

bool BTestInput::WaitForMenu(std::vector<std::string>* labels)
{
    if (!wait_for_menu_state(true))
        return false;
    if (labels != nullptr) {
        labels->clear();
        // The menu is looked up again, as it may have closed since the wait ended; labels is then
        // empty though the answer is true. Separators give empty strings, so indexes match the
        // menu's actions.
        qt_call([&] {
            if (QMenu* menu = open_menu())
                for (QAction* action : menu->actions())
                    labels->push_back(action->isSeparator() ? std::string()
                                                            : action->text().toStdString());
        });
    }
    return true;
}

bool BTestInput::WaitForMenuClosed()
{
    // Closing a submenu is not enough: its parent then becomes the active popup and still counts
    // as open.
    return wait_for_menu_state(false);
}

status_t BTestInput::MenuItemFrame(const std::string& label, BRect* screenFrame)
{
    if (screenFrame == nullptr)
        return B_BAD_VALUE;
    status_t result = B_NAME_NOT_FOUND;
    qt_call([&] {
        QMenu* menu = open_menu();
        if (menu == nullptr)
            return;
        for (QAction* action : menu->actions()) {
            // Separators are skipped so that an empty label cannot match one. Of several items
            // with the same label the first wins.
            if (action->isSeparator() || action->text().toStdString() != label)
                continue;
            // The frame is inclusive, hence the - 1: an item 100 pixels wide at screen x 200 spans
            // 200 to 299. A point inside it can go straight to MenuMouse.
            QRect local = menu->actionGeometry(action);
            QPoint topLeft = menu->mapToGlobal(local.topLeft());
            *screenFrame = BRect(topLeft.x(), topLeft.y(), topLeft.x() + local.width() - 1,
                                 topLeft.y() + local.height() - 1);
            result = B_OK;
            return;
        }
    });
    return result;
}

status_t BTestInput::MenuMouse(uint32 what, BPoint screenWhere, uint32 buttons)
{
    status_t result = B_ERROR;
    qt_call([&] {
        QMenu* menu = open_menu();
        if (menu == nullptr)
            return;
        QPoint global(int(screenWhere.x), int(screenWhere.y));
        // The event goes to the child widget under the pointer if there is one, else to the menu,
        // with the position mapped into whichever receives it.
        QWidget* target = menu;
        if (QWidget* child = menu->childAt(menu->mapFromGlobal(global)))
            target = child;
        QEvent::Type type = QEvent::MouseMove;
        Qt::MouseButton button = Qt::NoButton;
        if (what == B_MOUSE_DOWN) {
            type = QEvent::MouseButtonPress;
            // A press that names no button counts as the primary one.
            button = layer_button_to_qt(buttons != 0 ? buttons : B_PRIMARY_MOUSE_BUTTON);
        } else if (what == B_MOUSE_UP) {
            type = QEvent::MouseButtonRelease;
            button = Qt::LeftButton;
        }
        QPointF local = target->mapFromGlobal(QPointF(global));
        QMouseEvent event(type, local, QPointF(global), button, layer_buttons_to_qt(buttons),
                          Qt::NoModifier);
        // sendEvent handles the event before it returns, so the event can live on the stack. B_OK
        // says only that a menu was open to receive it.
        QApplication::sendEvent(target, &event);
        result = B_OK;
    });
    return result;
}

status_t BTestInput::MenuKey(const char* bytes)
{
    if (bytes == nullptr || bytes[0] == 0)
        return B_BAD_VALUE;
    KeyInfo key = key_for(bytes);
    status_t result = B_ERROR;
    qt_call([&] {
        QMenu* menu = open_menu();
        if (menu == nullptr)
            return;
        QKeyEvent press(QEvent::KeyPress, key.qtKey, Qt::NoModifier, key.text);
        QApplication::sendEvent(menu, &press);
        // The press may have closed or even deleted the menu, as Enter or Escape can, so the
        // release goes to whatever menu is open now and is dropped when none is.
        if (QMenu* still = open_menu()) {
            QKeyEvent release(QEvent::KeyRelease, key.qtKey, Qt::NoModifier, key.text);
            QApplication::sendEvent(still, &release);
        }
        result = B_OK;
    });
    return result;
}

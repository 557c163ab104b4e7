#include "NativeWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QPainter>
#include <QStyleHints>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include <OS.h>

#include "DragSupport.h"
#include "PointerState.h"
#include <Entry.h>

using namespace BPrivate;

// The looks come before the frame because SetFrame reads m_flags, set by ApplyLooks, to decide
// whether the size limits must follow the frame.
NativeWindow::NativeWindow(std::shared_ptr<WindowPort> port, BMessenger target,
                           const WindowLooks& looks, BRect frame)
    : QWidget(nullptr), m_port(std::move(port)), m_target(target)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    m_port->native = this;
    ApplyLooks(looks);
    SetFrame(frame);
    m_retry.setInterval(10);
    connect(&m_retry, &QTimer::timeout, this, [this] { RetryPending(); });
}

NativeWindow::~NativeWindow()
{
    // Clears the port only while it still points here, so a window that has since taken over the
    // port keeps its entry.
    if (m_port->native == this)
        m_port->native = nullptr;
}

void NativeWindow::Destroy()
{
    // Set before hide(), whose events would otherwise still be posted. The object lives on until
    // the event loop deletes it, and Post drops whatever arrives in between.
    m_destroyed = true;
    m_pending.clear();
    m_retry.stop();
    hide();
    deleteLater();
}

void NativeWindow::Blit(const QImage& part, QPoint where)
{
    if (m_front.isNull())
        return;
    QPainter painter(&m_front);
    // Source mode replaces the old pixels; the default mode would blend any transparent ones with
    // what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(where, part);
    painter.end();
    update(QRect(where, part.size()));
}

void NativeWindow::ApplyLooks(const WindowLooks& looks)
{
    // setWindowFlags() hides a visible window, so the state is read here and the window shown
    // again at the end.
    bool wasVisible = isVisible();
    m_flags = looks.flags;
    setWindowTitle(QString::fromUtf8(looks.title.c_str()));

    Qt::WindowFlags windowFlags;
    switch (looks.look) {
    case B_MODAL_WINDOW_LOOK:
        windowFlags = Qt::Dialog;
        break;
    case B_FLOATING_WINDOW_LOOK:
        windowFlags = Qt::Tool;
        break;
    case B_BORDERED_WINDOW_LOOK:
    case B_NO_BORDER_WINDOW_LOOK:
        windowFlags = Qt::Window | Qt::FramelessWindowHint;
        break;
    default:
        windowFlags = Qt::Window;
        break;
    }
    windowFlags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (!(looks.flags & B_NOT_CLOSABLE))
        windowFlags |= Qt::WindowCloseButtonHint;
    if (!(looks.flags & B_NOT_MINIMIZABLE))
        windowFlags |= Qt::WindowMinimizeButtonHint;
    if (!(looks.flags & B_NOT_ZOOMABLE) && !(looks.flags & B_NOT_RESIZABLE))
        windowFlags |= Qt::WindowMaximizeButtonHint;
    if (looks.flags & B_AVOID_FOCUS)
        windowFlags |= Qt::WindowDoesNotAcceptFocus;
    switch (looks.feel) {
    case B_FLOATING_SUBSET_WINDOW_FEEL:
    case B_FLOATING_APP_WINDOW_FEEL:
        // Only the window type is exchanged; the hints for buttons, frame and focus gathered so
        // far stay.
        windowFlags = (windowFlags & ~Qt::WindowType_Mask) | Qt::Tool;
        break;
    case B_FLOATING_ALL_WINDOW_FEEL:
    case B_MODAL_ALL_WINDOW_FEEL:
        windowFlags |= Qt::WindowStaysOnTopHint;
        break;
    default:
        break;
    }
    setWindowFlags(windowFlags);
    setAttribute(Qt::WA_ShowWithoutActivating, (looks.flags & B_AVOID_FOCUS) != 0);
    switch (looks.feel) {
    case B_MODAL_APP_WINDOW_FEEL:
    case B_MODAL_ALL_WINDOW_FEEL:
        setWindowModality(Qt::ApplicationModal);
        break;
    case B_MODAL_SUBSET_WINDOW_FEEL:
        setWindowModality(Qt::WindowModal);
        break;
    default:
        setWindowModality(Qt::NonModal);
        break;
    }

    // Size limits are inclusive widths (pixels - 1).
    int minWidth = int(std::max(0.0f, looks.min_width)) + 1;
    int minHeight = int(std::max(0.0f, looks.min_height)) + 1;
    // Caps the limit before the conversion to int, so a huge "no limit" value can't overflow:
    // 32000 becomes 16000 + 1 = 16001 pixels.
    int maxWidth = int(std::min(looks.max_width, 16000.0f)) + 1;
    int maxHeight = int(std::min(looks.max_height, 16000.0f)) + 1;
    QSize size = geometry().size();
    // A direction that can't be resized is pinned by equal limits at the present size. SetFrame
    // moves the pin when the program itself changes the size.
    if (looks.flags & (B_NOT_RESIZABLE | B_NOT_H_RESIZABLE))
        minWidth = maxWidth = size.width();
    if (looks.flags & (B_NOT_RESIZABLE | B_NOT_V_RESIZABLE))
        minHeight = maxHeight = size.height();
    // Keeps the limits in order even when the looks have them crossed: a minimum of 301 and a
    // maximum of 201 pixels become 201 to 301.
    setMinimumSize(std::min(minWidth, maxWidth), std::min(minHeight, maxHeight));
    setMaximumSize(std::max(minWidth, maxWidth), std::max(minHeight, maxHeight));
    if (wasVisible)
        show();
}

void NativeWindow::SetFrame(BRect frame)
{
    // A BRect's right and bottom edges are inside it: (10, 20, 109, 69) has Width() 99 and becomes
    // 100 x 50 pixels at (10, 20).
    QRect rect(int(std::floor(frame.left)), int(std::floor(frame.top)), int(frame.Width()) + 1,
               int(frame.Height()) + 1);
    // The limits have to move before the geometry is set, or Qt would clamp the new size to the
    // old pin.
    if (m_flags & (B_NOT_RESIZABLE | B_NOT_H_RESIZABLE)) {
        setMinimumWidth(rect.width());
        setMaximumWidth(rect.width());
    }
    if (m_flags & (B_NOT_RESIZABLE | B_NOT_V_RESIZABLE)) {
        setMinimumHeight(rect.height());
        setMaximumHeight(rect.height());
    }
    GiveGeometry(rect);
    // The old picture stays at the top left and new area is grey until the views draw there.
    if (m_front.size() != rect.size()) {
        QImage front(rect.size(), QImage::Format_RGB32);
        front.fill(QColor(216, 216, 216));
        if (!m_front.isNull()) {
            QPainter painter(&front);
            painter.drawImage(0, 0, m_front);
        }
        m_front = front;
    }
    UpdatePortFrame();
}

void NativeWindow::SetSubsetParent(NativeWindow* parent)
{
    // winId() makes Qt create the native window; before that windowHandle() is null and there is
    // nothing to attach a parent to. A null parent detaches the window.
    winId();
    if (parent != nullptr)
        parent->winId();
    if (windowHandle() != nullptr)
        windowHandle()->setTransientParent(parent ? parent->windowHandle() : nullptr);
}

void NativeWindow::Activate()
{
    // Activating a window closes an open pop-up menu: the menu goes first.
    if (QApplication::activePopupWidget() != nullptr)
        return;
    // The offscreen platform has no stacking order to change.
    // A window that is active already is not raised again: the help texts
    // give the activation back after every help window, and a raise would
    // put the window over the alerts and menus it opened.
    if (QGuiApplication::platformName() != QLatin1String("offscreen") && !isActiveWindow()) {
        raise();
        // Windows that float above all stay above the one raised, also
        // where no window manager keeps them there (a help text shown beside
        // the pointer would otherwise vanish behind the window it explains).
        if (!(windowFlags() & Qt::WindowStaysOnTopHint)) {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget != this && widget->isVisible() &&
                    (widget->windowFlags() & Qt::WindowStaysOnTopHint))
                    widget->raise();
            }
        }
        // Open alerts and pop-up menus stay above it: hidden behind the
        // window a question would wait unseen, and a menu would still hold
        // the pointer, so the next click would land in a menu nobody sees.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget != this && widget->isVisible() &&
                (widget->windowModality() != Qt::NonModal || widget->windowType() == Qt::Popup))
                widget->raise();
        }
    }
    activateWindow();
}

// Turns pixels back into an inclusive BRect, so 100 pixels from 10 end at 109. The number Report
// returns goes into the resize and move messages, tying each to the frame it reported.
int32 NativeWindow::UpdatePortFrame()
{
    QRect rect = geometry();
    return m_port->Report(BRect(rect.left(), rect.top(), rect.left() + rect.width() - 1,
                                rect.top() + rect.height() - 1));
}

void NativeWindow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    for (const QRect& rect : event->region()) {
        QRect inside = rect & m_front.rect();
        if (!inside.isEmpty())
            painter.drawImage(inside.topLeft(), m_front, inside);
        // The widget is marked opaque, so Qt clears nothing beforehand: whatever the mirror
        // doesn't cover must be filled here.
        QRegion outside = QRegion(rect) - QRegion(m_front.rect());
        for (const QRect& rest : outside)
            painter.fillRect(rest, QColor(216, 216, 216));
    }
}

namespace {
// Whether reported, a size or position the window system reported, is a
// report of one it was given, after which Qt no longer has the one wanted
// (current). given holds what it was given, oldest first; reports come in
// that order, though not for each, so the ones before a match are done
// with. A value it was never given is its own change (the user's, or how it
// placed what it was given), after which no older report is waited for.
template <typename Value>
bool is_stale_report(std::deque<Value>& given, const Value& reported, const Value& current,
                     const Value& wanted)
{
    // Say widths 300, 400 and 500 were given and 500 is wanted. A report of 300 matches, is
    // removed, and is stale because Qt now holds 300; the same goes for 400. The report of 500
    // matches with current equal to wanted and is taken as real. A report of 450 was never given,
    // so it clears the list and counts as the user's own.
    auto found = std::find(given.begin(), given.end(), reported);
    if (found == given.end()) {
        given.clear();
        return false;
    }
    // Erases up to the oldest match, so a value given twice stays listed for its second report.
    given.erase(given.begin(), found + 1);
    return current != wanted;
}

template <typename Value> void remember_given(std::deque<Value>& given, const Value& value)
{
    // Reports lag behind by as many changes as the Qt thread made before
    // it came to them; the bound only keeps a window system that drops
    // them from piling these up.
    given.push_back(value);
    if (given.size() > 1024)
        given.pop_front();
}
} // namespace

void NativeWindow::GiveGeometry(QRect rect)
{
    setGeometry(rect);
    // Read back because Qt may have clamped the rectangle to the size limits. Remembering the raw
    // request would make a correct report look stale forever.
    m_wanted = geometry();
    // A hidden window's system hears of it when the window is shown.
    remember_given(m_sizes_given, m_wanted.size());
    // Sizes and positions have separate lists because their reports arrive in separate events and
    // are matched one by one.
    remember_given(m_positions_given, m_wanted.topLeft());
}

void NativeWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt takes a late report over the newer geometry asked for since (or
    // while the window was hidden): that is asked for again, and the report
    // reaches neither the mirror nor the views.
    if (event->spontaneous() &&
        is_stale_report(m_sizes_given, event->size(), size(), m_wanted.size())) {
        // Events caused by our own setGeometry() are not spontaneous, so asking again here doesn't
        // come back through this branch by itself.
        GiveGeometry(m_wanted);
        return;
    }
    if (m_front.size() != size()) {
        QImage front(size(), QImage::Format_RGB32);
        front.fill(QColor(216, 216, 216));
        QPainter painter(&front);
        painter.drawImage(0, 0, m_front);
        painter.end();
        m_front = front;
    }
    // The port gets the new frame before the message goes out, so a looper that handles the
    // message finds a frame at least as new. The width sent is inclusive: 640 pixels give 639.
    int32 generation = UpdatePortFrame();
    BMessage message(B_WINDOW_RESIZED);
    message.AddInt32("be:generation", generation);
    message.AddInt64("when", system_time());
    message.AddFloat("width", float(width() - 1));
    message.AddFloat("height", float(height() - 1));
    Post(message, MustArrive);
}

void NativeWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (event->spontaneous() && is_stale_report(m_positions_given, event->pos(),
                                                geometry().topLeft(), m_wanted.topLeft())) {
        GiveGeometry(m_wanted);
        return;
    }
    int32 generation = UpdatePortFrame();
    BMessage message(B_WINDOW_MOVED);
    message.AddInt32("be:generation", generation);
    message.AddInt64("when", system_time());
    message.AddPoint("where", BPoint(geometry().left(), geometry().top()));
    // A waiting older position is of no use once a newer one exists, so moves may replace each
    // other, while each resize is delivered.
    Post(message, LatestArrives);
}

void NativeWindow::closeEvent(QCloseEvent* event)
{
    // The looper decides: QuitRequested() may refuse.
    event->ignore();
    // Ignoring the event keeps Qt from closing the window, which stays until Destroy() is called.
    if (m_destroyed || (m_flags & B_NOT_CLOSABLE))
        return;
    BMessage message(B_QUIT_REQUESTED);
    Post(message, MustArrive);
}

void NativeWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (m_destroyed)
        return;
    if (event->type() == QEvent::ActivationChange) {
        bool active = isActiveWindow();
        {
            std::lock_guard<std::mutex> lock(m_port->mutex);
            // Qt may announce a change that leaves the state as it was; comparing with the port
            // sends one message per real change. The lock ends before Post, so no message is sent
            // with the mutex held.
            if (m_port->active == active)
                return;
            m_port->active = active;
        }
        BMessage message(B_WINDOW_ACTIVATED);
        message.AddInt64("when", system_time());
        message.AddBool("active", active);
        Post(message, MustArrive);
    } else if (event->type() == QEvent::WindowStateChange) {
        bool minimized = isMinimized();
        {
            std::lock_guard<std::mutex> lock(m_port->mutex);
            if (m_port->minimized == minimized)
                return;
            m_port->minimized = minimized;
        }
        BMessage message(B_MINIMIZE);
        message.AddInt64("when", system_time());
        message.AddBool("minimize", minimized);
        Post(message, MustArrive);
    }
}

bool NativeWindow::event(QEvent* event)
{
    // Shortcuts belong to the window's menus, not to Qt.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key as an ordinary KeyPress instead of
        // trying its own shortcuts.
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        QKeyEvent* key = static_cast<QKeyEvent*>(event);
        // QWidget::event() would use Tab to move the focus between widgets, and keyPressEvent
        // would not see it.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void NativeWindow::DeliverMouse(uint32 what, QPointF local, uint32 buttons, uint32 modifiers,
                                const BMessage* dragged, float pressure)
{
    QPoint origin = geometry().topLeft();
    BPoint screen(float(origin.x() + local.x()), float(origin.y() + local.y()));
    PointerState state;
    state.screen_where = screen;
    state.buttons = buttons;
    state.modifiers = modifiers;
    state.pressure = pressure;
    set_pointer_state(state);

    BMessage message(what);
    message.AddInt64("when", system_time());
    message.AddPoint("where", BPoint(float(local.x()), float(local.y())));
    message.AddPoint("be:screen_where", screen);
    message.AddInt32("modifiers", int32(modifiers));
    message.AddInt32("buttons", int32(buttons));
    // Moves during a drag carry what is being dragged.
    if (dragged != nullptr)
        message.AddMessage("be:drag_message", dragged);
    if (what == B_MOUSE_DOWN) {
        uint32 pressed = buttons & ~m_buttons;
        int interval = QApplication::styleHints()->mouseDoubleClickInterval();
        QPointF distance = local - m_click_where;
        if (m_clicks > 0 && m_click_timer.isValid() && m_click_timer.elapsed() <= interval &&
            pressed == m_click_buttons && std::fabs(distance.x()) <= 4 &&
            std::fabs(distance.y()) <= 4) {
            m_clicks++;
        } else {
            m_clicks = 1;
        }
        m_click_timer.start();
        m_click_where = local;
        m_click_buttons = pressed;
        message.AddInt32("clicks", m_clicks);
    }
    m_buttons = buttons;
    Post(message, what == B_MOUSE_MOVED ? LatestArrives : MustArrive);
}

void NativeWindow::DeliverWheel(QPointF local, float dx, float dy, uint32 modifiers)
{
    BMessage message(B_MOUSE_WHEEL_CHANGED);
    message.AddInt64("when", system_time());
    message.AddPoint("where", BPoint(float(local.x()), float(local.y())));
    message.AddInt32("modifiers", int32(modifiers));
    message.AddFloat("be:wheel_delta_x", dx);
    message.AddFloat("be:wheel_delta_y", dy);
    // Wheel messages are steps, not positions: replacing a waiting one by a newer one would lose
    // part of the scrolling.
    Post(message, MustArrive);
}

void NativeWindow::DeliverKey(uint32 what, const QString& text, int qtKey, quint32 nativeScanCode,
                              uint32 modifiers, bool autoRepeat)
{
    // A modifier key's own event may not count it yet (press) or still
    // count it (release).
    uint32 own = 0;
    switch (qtKey) {
    case Qt::Key_Shift:
        own = B_SHIFT_KEY | B_LEFT_SHIFT_KEY;
        break;
    case Qt::Key_Control:
        own = B_CONTROL_KEY | B_LEFT_CONTROL_KEY;
        break;
    case Qt::Key_Alt:
        own = B_OPTION_KEY | B_LEFT_OPTION_KEY;
        break;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        own = B_COMMAND_KEY | B_LEFT_COMMAND_KEY;
        break;
    default:
        break;
    }
    // Pressing Shift adds the Shift bits and releasing it removes them, whatever the event
    // claimed. Other keys leave own at 0 and keep the modifiers as given.
    if (own != 0)
        modifiers = what == B_KEY_DOWN ? (modifiers | own) : (modifiers & ~own);
    // Must come before the early return below: a modifier key pressed alone usually types no bytes
    // and sends no message, yet the shared state has to change.
    set_keyboard_modifiers(modifiers);
    std::string bytes = key_bytes(qtKey, text, modifiers);
    if (bytes.empty())
        return;
    BMessage message(what);
    message.AddInt64("when", system_time());
    message.AddInt32("modifiers", int32(modifiers));
    message.AddInt32("key", key_code(qtKey, nativeScanCode));
    // Read as unsigned, so a UTF-8 lead byte of 0xC3 gives 195 and not -61. Letters ignore Shift:
    // Shift+A has raw_char 'a' but byte 'A'. For a multibyte character "byte" holds just the first
    // byte and "bytes" the whole.
    int32 raw = (unsigned char)bytes[0];
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        raw = 'a' + (qtKey - Qt::Key_A);
    message.AddInt32("raw_char", raw);
    message.AddInt8("byte", int8(bytes[0]));
    message.AddString("bytes", bytes.c_str());
    if (autoRepeat)
        message.AddInt32("be:key_repeat", 1);
    Post(message, MustArrive);
}

void NativeWindow::DeliverRefs(QPointF local, const QStringList& paths)
{
    BMessage message(B_SIMPLE_DATA);
    int32 count = 0;
    for (const QString& path : paths) {
        entry_ref ref;
        QByteArray bytes = path.toUtf8();
        // Paths that can't be turned into a ref are left out; if none remains, no message is sent.
        if (get_ref_for_path(bytes.constData(), &ref) == B_OK) {
            message.AddRef("refs", &ref);
            count++;
        }
    }
    if (count == 0)
        return;
    QPoint origin = geometry().topLeft();
    // The drop point is in screen coordinates, while "where" below is relative to the window.
    mark_dropped(&message, BPoint(float(origin.x() + local.x()), float(origin.y() + local.y())),
                 BPoint(0, 0));
    message.AddPoint("where", BPoint(float(local.x()), float(local.y())));
    Post(message, MustArrive);
}

void NativeWindow::DeliverDroppedMessage(QPointF local, const BMessage& dropped)
{
    // Works on a copy, since the caller's message is const and the drop marks must be written.
    BMessage message(dropped);
    QPoint origin = geometry().topLeft();
    mark_dropped(&message, BPoint(float(origin.x() + local.x()), float(origin.y() + local.y())),
                 BPoint(0, 0));
    message.AddPoint("where", BPoint(float(local.x()), float(local.y())));
    Post(message, MustArrive);
}

namespace {

// The mouse events Qt makes from a pen's carry its pressure; a mouse's is 1.
float event_pressure(const QMouseEvent* event, float penPressure)
{
    const QPointingDevice::PointerType type = event->pointerType();
    if (type == QPointingDevice::PointerType::Pen || type == QPointingDevice::PointerType::Eraser)
        return std::clamp(penPressure, 0.0f, 1.0f);
    return 1;
}

} // namespace

void NativeWindow::tabletEvent(QTabletEvent* event)
{
    m_pen_pressure = (float)event->pressure();
    event->ignore();
}

void NativeWindow::mousePressEvent(QMouseEvent* event)
{
    DeliverMouse(B_MOUSE_DOWN, event->position(), qt_buttons_to_layer(event->buttons()),
                 qt_modifiers_to_layer(event->modifiers()), nullptr,
                 event_pressure(event, m_pen_pressure));
}

void NativeWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt replaces the second press by this event; clicks are counted here.
    mousePressEvent(event);
}

void NativeWindow::mouseReleaseEvent(QMouseEvent* event)
{
    DeliverMouse(B_MOUSE_UP, event->position(), qt_buttons_to_layer(event->buttons()),
                 qt_modifiers_to_layer(event->modifiers()), nullptr,
                 event_pressure(event, m_pen_pressure));
}

void NativeWindow::mouseMoveEvent(QMouseEvent* event)
{
    DeliverMouse(B_MOUSE_MOVED, event->position(), qt_buttons_to_layer(event->buttons()),
                 qt_modifiers_to_layer(event->modifiers()), nullptr,
                 event_pressure(event, m_pen_pressure));
}

void NativeWindow::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // The views learn that the pointer left: a move to where it is now,
    // outside the window.
    if (m_buttons == 0 && !m_destroyed) {
        QPointF local = mapFromGlobal(QCursor::pos());
        if (!rect().contains(local.toPoint()))
            DeliverMouse(B_MOUSE_MOVED, local, 0, pointer_state().modifiers);
    }
}

void NativeWindow::wheelEvent(QWheelEvent* event)
{
    // One notch is 120; the layer counts notches, positive downwards.
    QPoint angle = event->angleDelta();
    // A turn away from the user, +120, becomes -1; half a notch towards the user, -60, becomes
    // 0.5. Fine wheels therefore give fractions.
    DeliverWheel(event->position(), -angle.x() / 120.0f, -angle.y() / 120.0f,
                 qt_modifiers_to_layer(event->modifiers()));
    event->accept();
}

void NativeWindow::keyPressEvent(QKeyEvent* event)
{
    DeliverKey(B_KEY_DOWN, event->text(), event->key(), event->nativeScanCode(),
               qt_modifiers_to_layer(event->modifiers()), event->isAutoRepeat());
    event->accept();
}

void NativeWindow::keyReleaseEvent(QKeyEvent* event)
{
    DeliverKey(B_KEY_UP, event->text(), event->key(), event->nativeScanCode(),
               qt_modifiers_to_layer(event->modifiers()), event->isAutoRepeat());
    event->accept();
}

void NativeWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends moves and the drop only after the enter event was accepted.
    if (event->mimeData()->hasUrls() || has_dragged_message(event->mimeData()))
        event->acceptProposedAction();
}

void NativeWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls() || has_dragged_message(event->mimeData()))
        event->acceptProposedAction();
    BMessage dragged;
    // The message is unpacked anew for each move. Plain file drags carry none, and the views then
    // get an ordinary move.
    bool carries = take_dragged_message(event->mimeData(), &dragged);
    DeliverMouse(B_MOUSE_MOVED, event->position(), qt_buttons_to_layer(event->buttons()),
                 qt_modifiers_to_layer(event->modifiers()), carries ? &dragged : nullptr);
}

void NativeWindow::dragLeaveEvent(QDragLeaveEvent* event)
{
    QWidget::dragLeaveEvent(event);
    // Outside every view: the last one hears that the drag left it.
    DeliverMouse(B_MOUSE_MOVED, mapFromGlobal(QCursor::pos()), 0, pointer_state().modifiers);
}

void NativeWindow::dropEvent(QDropEvent* event)
{
    const QMimeData* data = event->mimeData();
    BMessage dragged;
    // A dragged message wins over URLs in the same data. Otherwise local files are delivered as
    // refs; remote URLs are skipped, and a drop with no local file is not accepted.
    if (take_dragged_message(data, &dragged)) {
        DeliverDroppedMessage(event->position(), dragged);
        event->acceptProposedAction();
        return;
    }
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    if (!paths.isEmpty()) {
        DeliverRefs(event->position(), paths);
        event->acceptProposedAction();
    }
}

void NativeWindow::Post(BMessage& message, Delivery delivery)
{
    if (m_destroyed)
        return;
    // Later messages wait behind earlier ones that found the queue full.
    if (m_pending.empty()) {
        // The timeout of 0 keeps the Qt thread from waiting on a busy looper. Only a full queue
        // leads to a retry; any other result, failure included, ends the matter here.
        status_t result = m_target.SendMessage(&message, (BHandler*)nullptr, 0);
        if (result != B_WOULD_BLOCK)
            return;
        m_retry.start();
    }
    // A newer move replaces the one still waiting: the last position is
    // the one that must arrive.
    if (delivery == LatestArrives) {
        // The newer message goes to the end, not into the old one's place: with down, move and up
        // waiting, a new move leaves down, up, move. It is thus never seen ahead of events that
        // came before it.
        uint32 what = message.what;
        m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                       [what](const BMessage& each) { return each.what == what; }),
                        m_pending.end());
    }
    m_pending.push_back(message);
}

bool NativeWindow::RetryPending()
{
    while (!m_pending.empty()) {
        // The front message is removed only after an attempt that did not find the queue full, so
        // order holds and the next timer tick starts again with the same message. The timer stops
        // once nothing is waiting.
        status_t result = m_target.SendMessage(&m_pending.front(), (BHandler*)nullptr, 0);
        if (result == B_WOULD_BLOCK)
            return false;
        m_pending.pop_front();
    }
    m_retry.stop();
    return true;
}

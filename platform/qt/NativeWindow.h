#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <memory>

#include <InterfaceDefs.h>
#include <Message.h>
#include <Messenger.h>

#include "NativeWindowJobs.h"
#include "WindowPort.h"

// The native side of a BWindow: a top-level QWidget on the Qt thread. It
// shows its own copy of the window's image, which the window thread updates
// by sending changed parts, and turns Qt's input into messages posted to the
// window's looper without ever waiting for it.
class NativeWindow : public QWidget
{
public:
    NativeWindow(std::shared_ptr<BPrivate::WindowPort> port, BMessenger target,
                 const BPrivate::WindowLooks& looks, BRect frame);
    ~NativeWindow() override;

    void Blit(const QImage& part, QPoint where);
    void ApplyLooks(const BPrivate::WindowLooks& looks);
    void SetFrame(BRect frame);
    void SetSubsetParent(NativeWindow* parent);
    // Brings the window to the front with the keyboard focus.
    void Activate();
    // Closing for good (the window is deleted): no more quit requests.
    void Destroy();
    // Sends again what found the window's queue full; false while some of
    // it still waits.
    bool RetryPending();
    BMessenger Target() const { return m_target; }
    const QImage& Front() const { return m_front; }

    // Input, from Qt events or from the test hook.
    // pressure: a pen's, 1 for a mouse.
    void DeliverMouse(uint32 what, QPointF local, uint32 buttons, uint32 modifiers,
                      const BMessage* dragged = nullptr, float pressure = 1);
    void DeliverWheel(QPointF local, float dx, float dy, uint32 modifiers);
    void DeliverKey(uint32 what, const QString& text, int qtKey, quint32 nativeScanCode,
                    uint32 modifiers, bool autoRepeat);
    void DeliverRefs(QPointF local, const QStringList& paths);
    void DeliverDroppedMessage(QPointF local, const BMessage& message);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    // A pen's pressure is kept; the event is left to Qt, which sends the
    // mouse events made from it.
    void tabletEvent(QTabletEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

private:
    // What happens to a message that finds the window's queue full: it
    // waits and is sent again shortly, in order with the others; of the
    // LatestArrives kind only the newest of each command waits.
    enum Delivery
    {
        MustArrive,
        LatestArrives
    };
    void Post(BMessage& message, Delivery delivery);
    // Reports the geometry to the mirror; answers the number of the latest
    // geometry request applied.
    int32 UpdatePortFrame();

    std::shared_ptr<BPrivate::WindowPort> m_port;
    BMessenger m_target;
    QImage m_front;
    bool m_destroyed = false;
    uint32 m_flags = 0;
    uint32 m_buttons = 0;
    // Click counting: presses close in time and place count up.
    QElapsedTimer m_click_timer;
    QPointF m_click_where;
    uint32 m_click_buttons = 0;
    int32 m_clicks = 0;
    // Sets the widget's geometry, remembering it as wanted and as given to
    // the window system.
    void GiveGeometry(QRect rect);

    QRect m_wanted;
    // What the window system was given and has not reported yet, oldest
    // first; sizes and positions apart, as they are reported apart.
    std::deque<QSize> m_sizes_given;
    std::deque<QPoint> m_positions_given;
    // Messages that found the window's queue full, tried again shortly.
    std::deque<BMessage> m_pending;
    QTimer m_retry;
    // The pen's pressure at its last tablet event.
    float m_pen_pressure = 1;
};

namespace BPrivate {
// Qt and layer values.
uint32 qt_modifiers_to_layer(Qt::KeyboardModifiers modifiers);
uint32 qt_buttons_to_layer(Qt::MouseButtons buttons);
Qt::MouseButton layer_button_to_qt(uint32 button);
Qt::MouseButtons layer_buttons_to_qt(uint32 buttons);
Qt::KeyboardModifiers layer_modifiers_to_qt(uint32 modifiers);
// The "bytes" of a key press: the character, or one of the layer's key
// bytes (B_LEFT_ARROW, B_DELETE...). Empty when the key has neither.
std::string key_bytes(int qtKey, const QString& text, uint32 modifiers);
int32 key_code(int qtKey, quint32 nativeScanCode);
} // namespace BPrivate

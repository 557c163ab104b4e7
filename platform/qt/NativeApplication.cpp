/*
 * Applies the application's cursor through Qt's override cursor and keeps the layer's screen frame
 * equal to the primary screen's. Cursor changes run as jobs on the Qt thread, and each first
 * clears Qt's override stack, so at most one override is in force.
 */
#include "NativeApplication.h"

#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "QtBridge.h"
#include "WindowRegistry.h"

namespace BPrivate {

namespace {

QCursor qt_cursor(const BCursor& cursor)
{
    // Bitmap data comes first, then color pixels, then the ID. The 16 by 16 bits take 32 bytes
    // from offset 4 and the mask 32 from offset 36, so 68 bytes are read. Byte 3 is the hot spot's
    // x, byte 2 its y.
    if (!cursor.Data().empty()) {
        const unsigned char* data = cursor.Data().data();
        QBitmap bits = QBitmap::fromData(QSize(16, 16), data + 4, QImage::Format_Mono);
        QBitmap mask = QBitmap::fromData(QSize(16, 16), data + 36, QImage::Format_Mono);
        return QCursor(bits, mask, data[3], data[2]);
    }
    if (!cursor.Pixels().empty()) {
        QImage image(reinterpret_cast<const uchar*>(cursor.Pixels().data()), cursor.PixelWidth(),
                     cursor.PixelHeight(), cursor.PixelWidth() * 4, QImage::Format_ARGB32);
        // The QImage only borrows the cursor's bytes; copy() gives the pixmap data that does not
        // depend on them.
        return QCursor(QPixmap::fromImage(image.copy()), int(cursor.Hotspot().x),
                       int(cursor.Hotspot().y));
    }
    switch (cursor.ID()) {
    case B_CURSOR_ID_CONTEXT_MENU:
    case B_CURSOR_ID_COPY:
        return QCursor(Qt::DragCopyCursor);
    case B_CURSOR_ID_CROSS_HAIR:
        return QCursor(Qt::CrossCursor);
    case B_CURSOR_ID_FOLLOW_LINK:
        return QCursor(Qt::PointingHandCursor);
    case B_CURSOR_ID_GRAB:
        return QCursor(Qt::OpenHandCursor);
    case B_CURSOR_ID_GRABBING:
        return QCursor(Qt::ClosedHandCursor);
    case B_CURSOR_ID_HELP:
        return QCursor(Qt::WhatsThisCursor);
    case B_CURSOR_ID_I_BEAM:
        return QCursor(Qt::IBeamCursor);
    case B_CURSOR_ID_MOVE:
        return QCursor(Qt::SizeAllCursor);
    case B_CURSOR_ID_NO_CURSOR:
        return QCursor(Qt::BlankCursor);
    case B_CURSOR_ID_NOT_ALLOWED:
        return QCursor(Qt::ForbiddenCursor);
    case B_CURSOR_ID_PROGRESS:
        return QCursor(Qt::WaitCursor);
    case B_CURSOR_ID_RESIZE_NORTH_SOUTH:
        return QCursor(Qt::SizeVerCursor);
    case B_CURSOR_ID_RESIZE_EAST_WEST:
        return QCursor(Qt::SizeHorCursor);
    case B_CURSOR_ID_RESIZE_NORTH_EAST_SOUTH_WEST:
        return QCursor(Qt::SizeBDiagCursor);
    case B_CURSOR_ID_RESIZE_NORTH_WEST_SOUTH_EAST:
        return QCursor(Qt::SizeFDiagCursor);
    default:
        return QCursor(Qt::ArrowCursor);
    }
}

void drop_override_cursors()
{
    // Qt stacks override cursors, and one restore removes just the top one.
    while (QGuiApplication::overrideCursor() != nullptr)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace

void track_screen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    auto update = [screen] {
        QRect rect = screen->geometry();
        // BRect edges are inclusive: a screen 1920 wide starting at 0 has its right edge at 1919.
        set_screen_frame(BRect(rect.left(), rect.top(), rect.left() + rect.width() - 1,
                               rect.top() + rect.height() - 1));
    };
    update();
    // Using the screen as context ends the connection with it, so the captured pointer is not used
    // after that.
    QObject::connect(screen, &QScreen::geometryChanged, screen, update);
}

void set_native_cursor(const BCursor& cursor, bool hidden, bool sync)
{
    // The job may run after the caller's cursor is gone, so it captures a copy.
    BCursor copy(cursor);
    auto job = [copy, hidden] {
        // One override cursor at a time: the application's shape.
        drop_override_cursors();
        if (hidden)
            QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
        else if (copy.ID() != B_CURSOR_ID_SYSTEM_DEFAULT || !copy.Data().empty() ||
                 !copy.Pixels().empty())
            QGuiApplication::setOverrideCursor(qt_cursor(copy));
    };
    if (sync)
        qt_call(job);
    else
        qt_post(job);
}

void hide_native_cursor()
{
    qt_post([] {
        drop_override_cursors();
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    });
}

void show_native_cursor()
{
    qt_post([] { drop_override_cursors(); });
}

} // namespace BPrivate

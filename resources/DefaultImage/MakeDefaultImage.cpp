// Draws the default picture at build time: a face, lettering, a grid of
// straight lines and smooth colour, the things a deformation shows off best.
// With --icon it draws the application's icon instead: the face alone.
// Usage: make-default-image [--icon] <output.png>
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QRadialGradient>

#include <cstdio>

namespace {

// Both sides are whole multiples of the 32-pixel cell in draw_background (20 by 15 cells), so no
// floor square is cut off at the border.
const int kWidth = 640;
const int kHeight = 480;

void draw_background(QPainter& painter)
{
    QLinearGradient sky(0, 0, kWidth, kHeight);
    sky.setColorAt(0.0, QColor(40, 90, 170));
    sky.setColorAt(0.5, QColor(120, 170, 220));
    sky.setColorAt(1.0, QColor(250, 210, 140));
    painter.fillRect(0, 0, kWidth, kHeight, sky);

    // A checkerboard floor and a line grid: every bend of the rubber shows.
    const int cell = 32;
    // The floor starts ten cells down and fills the remaining five rows, 320 to 480.
    for (int y = 320; y < kHeight; y += cell) {
        for (int x = 0; x < kWidth; x += cell) {
            // The parity of column plus row alternates the colours: at (0, 320) it is 0 + 10, even
            // and dark; at (32, 320) it is 1 + 10, odd and light.
            bool dark = ((x / cell) + (y / cell)) % 2 == 0;
            painter.fillRect(x, y, cell, cell, dark ? QColor(60, 60, 70) : QColor(235, 235, 225));
        }
    }
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1));
    // Both loops include their end value, which puts the last lines on the right border and on the
    // floor's top edge.
    for (int x = 0; x <= kWidth; x += cell)
        painter.drawLine(x, 0, x, 320);
    for (int y = 0; y <= 320; y += cell)
        painter.drawLine(0, y, kWidth, y);
}

// Positions and shapes are fractions of radius, so the same code serves the picture (radius 130)
// and the icon (radius 60). Pen widths are fixed in pixels and look heavier on the smaller face.
// The painter keeps the last pen and brush set here.
void draw_face(QPainter& painter, QPointF centre, qreal radius)
{
    // The gradient's centre is moved up and left of the face's centre, by 39 pixels each way at
    // radius 130, which makes the face look like a lit ball.
    QRadialGradient skin(centre - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
    skin.setColorAt(0.0, QColor(255, 226, 160));
    skin.setColorAt(1.0, QColor(230, 160, 60));
    painter.setPen(QPen(QColor(120, 70, 20), 4));
    painter.setBrush(skin);
    painter.drawEllipse(centre, radius, radius);

    // Eyes.
    for (int side = -1; side <= 1; side += 2) {
        QPointF eye = centre + QPointF(side * radius * 0.38, -radius * 0.25);
        painter.setPen(QPen(QColor(40, 30, 20), 3));
        painter.setBrush(Qt::white);
        painter.drawEllipse(eye, radius * 0.17, radius * 0.22);
        painter.setBrush(QColor(40, 90, 60));
        // The iris and the pupil share a centre slightly below that of the white, and both still
        // get the dark 3-pixel outline set above.
        painter.drawEllipse(eye + QPointF(0, radius * 0.04), radius * 0.08, radius * 0.1);
        painter.setBrush(Qt::black);
        painter.drawEllipse(eye + QPointF(0, radius * 0.04), radius * 0.035, radius * 0.045);
    }

    // Nose and smile.
    painter.setPen(QPen(QColor(150, 80, 30), 4, Qt::SolidLine, Qt::RoundCap));
    // The pupil's black brush is still set; without this the open nose and smile paths would be
    // filled.
    painter.setBrush(Qt::NoBrush);
    QPainterPath nose;
    nose.moveTo(centre + QPointF(0, -radius * 0.1));
    nose.quadTo(centre + QPointF(radius * 0.12, radius * 0.15),
                centre + QPointF(-radius * 0.04, radius * 0.18));
    painter.drawPath(nose);
    QPainterPath smile;
    smile.moveTo(centre + QPointF(-radius * 0.5, radius * 0.35));
    // A quadratic curve only goes halfway to its control point: the smile's lowest point is at
    // 0.575 of the radius, midway between 0.35 and 0.8.
    smile.quadTo(centre + QPointF(0, radius * 0.8), centre + QPointF(radius * 0.5, radius * 0.35));
    painter.setPen(QPen(QColor(150, 30, 30), 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(smile);
}

void draw_lettering(QPainter& painter)
{
    QFont font("DejaVu Sans", 64, QFont::Bold);
    painter.setFont(font);
    painter.setPen(QColor(30, 30, 60));
    // The face's circle ends at x = 300 (170 + 130), so the text boxes from 330 on stay clear of
    // it.
    painter.drawText(QRectF(330, 60, 300, 100), Qt::AlignCenter, "Tovo");
    QFont small("DejaVu Sans", 15);
    painter.setFont(small);
    painter.setPen(QColor(20, 20, 40));
    painter.drawText(QRectF(330, 160, 300, 120), Qt::AlignCenter | Qt::TextWordWrap,
                     "Pull, push, twirl and press clay into any picture.");
}

} // namespace

QImage draw_picture()
{
    // The pixels start out uninitialised; draw_background covers all of them, so it has to run
    // first.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // Declared after the image so that it is destroyed before it; a painter must not outlive its
    // device.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw_background(painter);
    draw_face(painter, QPointF(170, 190), 130);
    draw_lettering(painter);
    return image;
}

QImage draw_icon()
{
    const int size = 128;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The face leaves the corners untouched, so they need to be cleared explicitly.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The radius is 60; the 4-pixel outline reaches 2 pixels further, leaving a 2-pixel margin.
    draw_face(painter, QPointF(size / 2.0, size / 2.0), size / 2.0 - 4);
    return image;
}

int main(int argc, char** argv)
{
    bool icon = argc == 3 && QByteArray(argv[1]) == "--icon";
    if (argc != 2 && !icon) {
        std::fprintf(stderr, "usage: %s [--icon] <output.png>\n", argv[0]);
        return 2;
    }
    // The arguments are read before QGuiApplication is built, since its constructor may remove
    // options it recognises from argc and argv.
    const char* output = argv[argc - 1];
    // Needed before any text is drawn, because Qt's fonts depend on the application object.
    QGuiApplication application(argc, argv);
    QImage image = icon ? draw_icon() : draw_picture();
    if (!image.save(output, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", output);
        return 1;
    }
    return 0;
}

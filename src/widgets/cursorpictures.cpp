/*
 * Paints the cursor pictures in code instead of loading them. cursorImage starts from a
 * transparent square, lays a rounded frame and draws a cross or an arrow on top; cursorPicture
 * only converts the result to a pixmap, which belongs on the GUI thread.
 */
#include "widgets/cursorpictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <iterator>

namespace {

constexpr int Size = 40;

// A cross through the centre with a gap around the middle, so the point
// under the cursor stays visible.
void drawCross(QPainter &painter, const QColor &colour)
{
    // Flat caps end each arm exactly at its coordinates, so the gap keeps its width: the
    // horizontal arms run from 7 to 16 and from 24 to 33.
    QPen pen(colour, 2);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const int mid = Size / 2;
    const int gap = 4;
    const int reach = 13;
    painter.drawLine(mid - reach, mid, mid - gap, mid);
    painter.drawLine(mid + gap, mid, mid + reach, mid);
    painter.drawLine(mid, mid - reach, mid, mid - gap);
    painter.drawLine(mid, mid + gap, mid, mid + reach);
}

void drawFrame(QPainter &painter, const QColor &fill, const QColor &border)
{
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // The half-pixel inset centres the one-pixel border on whole pixels, from 0.5 to 39.5.
    painter.drawRoundedRect(QRectF(0.5, 0.5, Size - 1, Size - 1), 4, 4);
}

void drawArrow(QPainter &painter)
{
    // The classic pointer: tip at the top left, a notch cut in its lower edge
    // and a short tail.
    QPainterPath arrow;
    const QPointF origin(12, 6);
    // Offsets from the tip, which sits at the origin.
    const QPointF points[] = {{0, 0}, {0, 24}, {6, 18}, {10, 27}, {14, 25.5}, {10, 16.5}, {17, 16.5}};
    arrow.moveTo(origin + points[0]);
    for (std::size_t i = 1; i < std::size(points); ++i)
        arrow.lineTo(origin + points[i]);
    arrow.closeSubpath();
    QPen outline(Qt::black, 1.2);
    outline.setJoinStyle(Qt::MiterJoin);
    painter.setPen(outline);
    painter.setBrush(Qt::white);
    painter.drawPath(arrow);
}

} // namespace

QPixmap ocm::widgets::cursorPicture(int which)
{
    return QPixmap::fromImage(cursorImage(which));
}

QImage ocm::widgets::cursorImage(int which)
{
    QImage picture(Size, Size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);

    switch (which) {
    case 0:
        drawFrame(painter, QColor(0xf4, 0xf4, 0xf4), QColor(0xa0, 0xa0, 0xa0));
        drawCross(painter, Qt::black);
        break;
    case 1:
        drawFrame(painter, QColor(0x20, 0x20, 0x20), QColor(0x20, 0x20, 0x20));
        drawCross(painter, Qt::white);
        break;
    case 2:
        drawFrame(painter, QColor(0xf4, 0xf4, 0xf4), QColor(0xa0, 0xa0, 0xa0));
        // Set after the frame, so it smooths only the arrow's slanted edges.
        painter.setRenderHint(QPainter::Antialiasing);
        drawArrow(painter);
        break;
    default:
        break;
    }
    return picture;
}

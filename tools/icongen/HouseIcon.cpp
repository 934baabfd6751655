#include "HouseIcon.h"

#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QTextStream>

namespace {

// The viewer's outline colour, (1, 0.65, 0).
const QColor bandColour(255, 166, 0);
// Half the band on each side of a silhouette edge: the band is one grid unit
// wide, one pixel at 16 pixels.
const qreal bandPenWidth = 2.0;

// The house texture's colours.
const QColor wallColour(163, 204, 148);
const QColor roofColour(165, 42, 42);
const QColor darkGrey(92, 92, 92);
const QColor windowColour(255, 255, 0);

QPolygonF rectangle(qreal left, qreal top, qreal right, qreal bottom)
{
    return QPolygonF(QRectF(QPointF(left, top), QPointF(right, bottom)));
}

QString svgPath(const QPolygonF &corners)
{
    QString path;
    // QRectF's polygon repeats its first corner at the end; Z closes it anyway.
    const int count = corners.size() > 1 && corners.first() == corners.last() ? corners.size() - 1
                                                                              : corners.size();
    for (int i = 0; i < count; ++i) {
        path += QStringLiteral("%1%2 %3")
                    .arg(i == 0 ? QStringLiteral("M") : QStringLiteral("L"))
                    .arg(corners.at(i).x())
                    .arg(corners.at(i).y());
    }
    return path + QStringLiteral("Z");
}

} // namespace

HouseIcon::HouseIcon()
{
    // The roof overhangs the walls by one unit; the chimney's foot hides
    // under the roof, and the roof hides the walls' top edge.
    parts = {
        {rectangle(3, 8, 13, 14), wallColour, true},
        {rectangle(10, 3, 12, 7), darkGrey, true},
        {QPolygonF({QPointF(8, 2), QPointF(14, 8), QPointF(2, 8)}), roofColour, true},
        {rectangle(4, 10, 6, 12), windowColour, false},
        {rectangle(10, 10, 12, 12), windowColour, false},
        {rectangle(7, 10, 9, 14), darkGrey, false},
    };
}

QImage HouseIcon::image(int size) const
{
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(qreal(size) / grid, qreal(size) / grid);
    // The band is every banded part grown by half the pen: painting the
    // grown parts first and the parts over them leaves exactly the band.
    painter.setPen(QPen(bandColour, bandPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(bandColour);
    for (const Part &part : parts) {
        if (part.banded)
            painter.drawPolygon(part.corners);
    }
    painter.setPen(Qt::NoPen);
    for (const Part &part : parts) {
        painter.setBrush(part.colour);
        painter.drawPolygon(part.corners);
    }
    painter.end();
    return picture.convertToFormat(QImage::Format_ARGB32);
}

QString HouseIcon::svg() const
{
    QString document;
    QTextStream out(&document);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 "
        << grid << ' ' << grid << "\">\n"
        << "  <g fill=\"" << bandColour.name() << "\" stroke=\"" << bandColour.name()
        << "\" stroke-width=\"" << bandPenWidth << "\" stroke-linejoin=\"round\">\n";
    for (const Part &part : parts) {
        if (part.banded)
            out << "    <path d=\"" << svgPath(part.corners) << "\"/>\n";
    }
    out << "  </g>\n";
    for (const Part &part : parts) {
        out << "  <path fill=\"" << part.colour.name() << "\" d=\"" << svgPath(part.corners)
            << "\"/>\n";
    }
    out << "</svg>\n";
    return document;
}

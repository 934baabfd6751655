/*
 * Supplies a two-triangle upright rectangle and the picture for it, drawn in memory and encoded as
 * PNG. Both have the proportions 4 to 3, so the checks stay square on the card.
 */
#include "TexturedCard.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

MeshBuffers TexturedCard::mesh()
{
    MeshBuffers card;
    // Bottom left, bottom right, top right, top left: counter-clockwise seen from +Z, matching the
    // normals.
    card.positions = {-1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.5f, 0.0f, -1.0f, 1.5f, 0.0f};
    card.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    // glTF's texture coordinates start at the picture's top left.
    card.texCoords = {0, 1, 1, 1, 1, 0, 0, 0};
    card.indices = {0, 1, 2, 0, 2, 3};
    return card;
}

QByteArray TexturedCard::texturePng()
{
    constexpr int cell = 32;
    QImage image(256, 192, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < image.height(); y += cell)
        for (int x = 0; x < image.width(); x += cell)
            painter.fillRect(x, y, cell, cell,
                             (x + y) / cell % 2 ? QColor(40, 90, 160) : QColor(235, 225, 200));
    painter.setPen(QPen(QColor(200, 60, 40), 8));
    // The pen is centred on the line, so an inset of 4 puts its 8 pixels exactly along the
    // picture's edge.
    painter.drawRect(image.rect().adjusted(4, 4, -4, -4));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

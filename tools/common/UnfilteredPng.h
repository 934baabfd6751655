#pragma once

#include <QImage>
#include <QString>

// Writes PNG files whose rows are stored unfiltered. Reading a row filtered
// by prediction (Paeth, average, up) costs work per byte that dominated
// decoding the atlases when the viewer starts; unfiltered rows decode to the
// same pixels for about half the work, at a somewhat larger file.
class UnfilteredPng
{
public:
    // RGBA when the image has an alpha channel, RGB otherwise; 8 bits per
    // channel, maximum compression, the image's resolution, nothing else.
    static bool write(const QImage &image, const QString &path);
};

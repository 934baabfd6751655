#pragma once

#include <QRect>

class ModelOpener;
class QPainter;

// Over the scene, at the bottom of `area`: while a model is read, its file's
// name, a bar of the importer's progress and how to cancel; afterwards, the
// line that says why it failed, until it is dismissed.
class ImportOverlay
{
public:
    static void paint(QPainter &painter, const QRect &area, const ModelOpener &opener);
    static bool isShown(const ModelOpener &opener);
    // Where paint() draws in `area`; empty when it draws nothing.
    static QRect panel(const QRect &area, const ModelOpener &opener);
};

#include "model/ModelLabels.h"

#include "model/PluralText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <climits>

namespace {

// How far the lines' tops stand above the object's top, in built-in units.
constexpr float nameHeight = 1.85f;
constexpr float trianglesHeight = 1.1f;

// Whole characters, so that a pair of UTF-16 units is never split.
QString clipped(const QString &text)
{
    int end = 0;
    for (int characters = 0; end < text.size() && characters < ModelLabels::longestName;
         ++characters) {
        const bool pair = text.at(end).isHighSurrogate() && end + 1 < text.size() &&
                          text.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return end >= text.size() ? text : text.left(end) + QStringLiteral("...");
}

} // namespace

QString ModelLabels::name(const ModelData &model, int object, const QString &file)
{
    const QString &own = model.meshes[std::size_t(object)].name;
    if (!own.isEmpty())
        return clipped(own);
    return clipped(QStringLiteral("%1 #%2").arg(QFileInfo(file).fileName()).arg(object + 1));
}

QString ModelLabels::triangles(std::size_t count)
{
    const QString number = QLocale(QLocale::English).toString(qulonglong(count));
    const int n = int(std::min<std::size_t>(count, INT_MAX));
    //: %1 is the count, written with the thousands separators of English.
    return PluralText::orEnglish(
               QCoreApplication::translate("ModelLabels", "%1 triangle(s)", nullptr, n), n)
        .arg(number);
}

QVector3D ModelLabels::position(Line line, const QVector3D &minimum, const QVector3D &maximum,
                                float width, float scale)
{
    const QVector3D centre = (minimum + maximum) / 2.0f;
    const float height = line == Name ? nameHeight : trianglesHeight;
    return QVector3D(centre.x() - width / 2.0f, maximum.y() + height * scale, centre.z());
}

/*
 * Draws a strip along the bottom of an area from what a ModelOpener reports at that moment: an
 * import under way, with its bar, or else the message left behind. Nothing is kept between calls.
 * panel() and paint() share one test and one layout function, so the rectangle a caller gets from
 * the first is the one the second fills, provided the opener has not changed in between.
 */
#include "model/ImportOverlay.h"

#include "model/ModelOpener.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QRect>

namespace {

constexpr int margin = 8;
constexpr int padding = 6;
constexpr int barHeight = 6;
constexpr int textPixelSize = 12;

QFont overlayFont()
{
    QFont font;
    font.setPixelSize(textPixelSize);
    return font;
}

// A panel across the bottom, as wide as the window allows, tall enough for
// one line of text and, while importing, the bar below it.
QRect panelFor(const QRect &area, int textHeight, bool withBar)
{
    // With text 15 pixels high the panel takes 12 + 15 = 27 pixels, and 6 + 6 more, 39 in all,
    // with the bar.
    const int height = 2 * padding + textHeight + (withBar ? padding + barHeight : 0);
    // QRect::bottom() is the last row inside, hence the + 1: in an area of rows 0 to 599 a
    // 27-pixel panel covers rows 565 to 591 and leaves 8 free. An area narrower than both margins
    // gives width 0, not a negative one.
    return QRect(area.left() + margin, area.bottom() + 1 - margin - height,
                 qMax(0, area.width() - 2 * margin), height);
}

void paintPanel(QPainter &painter, const QRect &panel, const QString &text, const QColor &colour)
{
    painter.fillRect(panel, QColor(64, 64, 64, 220));
    painter.setPen(colour);
    const QFontMetrics metrics(painter.font());
    const QRect textBox(panel.left() + padding, panel.top() + padding, panel.width() - 2 * padding,
                        metrics.height());
    // A long path or message keeps its start and end and loses its middle;
    // unclipped, a fallback font's taller glyphs keep their tops.
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                     metrics.elidedText(text, Qt::ElideMiddle, textBox.width()));
}

void paintProgress(QPainter &painter, const QRect &panel, int textHeight, double fraction)
{
    const QRect track(panel.left() + padding, panel.top() + 2 * padding + textHeight,
                      panel.width() - 2 * padding, barHeight);
    painter.fillRect(track, QColor(32, 32, 32));
    // Rounded to whole pixels: 0.25 of a 150-pixel track fills 38. The fraction is expected
    // between 0 and 1 and is not clamped here.
    painter.fillRect(QRect(track.topLeft(), QSize(qRound(track.width() * fraction), barHeight)),
                     QColor(255, 166, 0));
}

} // namespace

QRect ImportOverlay::panel(const QRect &area, const ModelOpener &opener)
{
    if (!isShown(opener))
        return QRect();
    return panelFor(area, QFontMetrics(overlayFont()).height(), opener.isImporting());
}

bool ImportOverlay::isShown(const ModelOpener &opener)
{
    return opener.isImporting() || !opener.message().isEmpty();
}

void ImportOverlay::paint(QPainter &painter, const QRect &area, const ModelOpener &opener)
{
    if (!isShown(opener))
        return;
    painter.save();
    painter.setFont(overlayFont());
    const int textHeight = QFontMetrics(painter.font()).height();
    const bool importing = opener.isImporting();
    const QRect panel = panelFor(area, textHeight, importing);
    if (importing) {
        const QString name = QFileInfo(opener.importedPath()).fileName();
        paintPanel(painter, panel,
                   QCoreApplication::translate("ImportOverlay", "Opening %1: %2 %  (Esc cancels)")
                       .arg(name)
                       .arg(qRound(opener.progress() * 100.0)),
                   Qt::white);
        paintProgress(painter, panel, textHeight, opener.progress());
    } else {
        paintPanel(painter, panel, opener.message(), QColor(255, 200, 160));
    }
    painter.restore();
}

#include "app/ControlsHelp.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>

const QVector<ControlsHelp::Row> &ControlsHelp::rows()
{
    static const QVector<Row> table = {
        {"Mouse", "middle-button drag", "orbit about the origin"},
        {"Mouse", "right-button drag", "pan: the scene follows the mouse"},
        {"Mouse", "wheel", "zoom; finer wheels in proportion"},
        {"Mouse", "left click", "select the house or the tree"},
        {"Touchpad, one-button mouse", "Ctrl + left drag", "orbit, as a middle drag"},
        {"Touchpad, one-button mouse", "Shift + left drag", "pan, as a right drag"},
        {"Touchpad", "two-finger scroll", "zoom, as the wheel"},
        {"Touchpad", "pinch", "zoom"},
        {"Keyboard", "Left, Right", "turn"},
        {"Keyboard", "Up, Down", "tilt"},
        {"Keyboard", "Shift + arrows", "pan"},
        {"Keyboard", "+, =, Page Up", "zoom in one notch"},
        {"Keyboard", "-, Page Down", "zoom out one notch"},
        {"Keyboard", "Tab, Shift + Tab", "select the other object"},
        {"Keyboard", "Home", "back to the start view"},
        {"Keyboard", "1 to 6", "the frame, or one of its passes"},
        {"Keyboard", "F1, ?", "show or hide this help"},
        {"Touch screen", "tap", "select, as a left click"},
        {"Touch screen", "one-finger drag", "orbit"},
        {"Touch screen", "two-finger drag", "pan"},
        {"Touch screen", "pinch", "zoom"},
    };
    return table;
}

void ControlsHelp::paint(QPainter &painter, const QRect &area)
{
    QFont font = painter.font();
    font.setPixelSize(12);
    QFont heading = font;
    heading.setBold(true);
    const QFontMetrics metrics(font);
    const QFontMetrics headingMetrics(heading);
    const int line = metrics.height() + 2;
    const int gap = 12;
    const int padding = 12;

    // Each device is named once, above its inputs.
    int inputWidth = 0;
    int effectWidth = 0;
    int lines = 0;
    QString device;
    for (const Row &row : rows()) {
        if (row.device != device) {
            device = row.device;
            ++lines;
        }
        inputWidth = qMax(inputWidth, metrics.horizontalAdvance(row.input));
        effectWidth = qMax(effectWidth, metrics.horizontalAdvance(row.effect));
        ++lines;
    }
    const QSize panelSize(inputWidth + gap + effectWidth + 2 * padding, lines * line + 2 * padding);
    QRect panel(QPoint(0, 0), panelSize);
    panel.moveCenter(area.center());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 200));
    painter.drawRoundedRect(panel, 8, 8);

    int y = panel.top() + padding;
    const int inputX = panel.left() + padding;
    const int effectX = inputX + inputWidth + gap;
    device.clear();
    for (const Row &row : rows()) {
        if (row.device != device) {
            device = row.device;
            painter.setFont(heading);
            painter.setPen(QColor(255, 166, 0));
            painter.drawText(inputX, y + headingMetrics.ascent(), device);
            y += line;
        }
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(inputX, y + metrics.ascent(), row.input);
        painter.drawText(effectX, y + metrics.ascent(), row.effect);
        y += line;
    }
    painter.restore();
}

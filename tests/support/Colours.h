#pragma once

#include <QRgb>

// The colours the tests look for in frames. The outline and the text share
// one colour, (1, 0.65, 0); how far a pixel may stray from it depends on what
// was drawn over or under it.

// Orange as the frame shows it: band and glyph edges are multisampled or
// blended with whatever lies behind, so the channels get a wide margin, while
// red stays well above green so that grey and yellow never pass.
inline bool isOrange(QRgb pixel)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    return r >= 200 && g >= 130 && g <= 200 && b <= 60 && r - g >= 50;
}

// Orange where nothing is mixed in, such as the inside of a glyph drawn
// without blending: only the rounding of 0.65 * 255 moves it.
inline bool isSolidOrange(QRgb pixel)
{
    return qRed(pixel) > 240 && qGreen(pixel) > 150 && qGreen(pixel) < 180 && qBlue(pixel) < 20;
}

// Pure blue, the colour the tests give an outline to tell it from the text.
inline bool isBlue(QRgb pixel)
{
    return qRed(pixel) <= 40 && qGreen(pixel) <= 40 && qBlue(pixel) >= 215;
}

// The exact colours of the views drawn without multisampling: the stencil
// view's black and white, and the pick colours.
inline bool isBlack(QRgb pixel)
{
    return (pixel & 0xFFFFFF) == 0;
}

inline bool isWhite(QRgb pixel)
{
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

inline bool isPureRed(QRgb pixel)
{
    return (pixel & 0xFFFFFF) == 0xFF0000;
}

inline bool isPureGreen(QRgb pixel)
{
    return (pixel & 0xFFFFFF) == 0x00FF00;
}

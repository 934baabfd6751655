#pragma once

#include <QString>

// Makes any string fit to be shaped into one label line: a label never
// shows control characters, never breaks a line and never runs across the
// whole screen. Needs no OpenGL.
class LabelText
{
public:
    // At most this many characters (code points) are shaped.
    static constexpr int longest = 200;

    // Line breaks and tabs become spaces, other control characters go,
    // an unpaired surrogate becomes U+FFFD, and a text longer than `longest`
    // ends at the last whole grapheme that fits, followed by "…".
    static QString sanitized(const QString &text);
};

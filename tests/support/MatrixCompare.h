#pragma once

#include <QByteArray>
#include <QDebug>
#include <QMatrix4x4>
#include <QString>

// Matrices that went through the GPU or float arithmetic compare within a
// small tolerance; a failing comparison prints the matrix it got.
inline bool nearlyEqual(const QMatrix4x4 &a, const QMatrix4x4 &b)
{
    for (int i = 0; i < 16; ++i)
        if (qAbs(a.constData()[i] - b.constData()[i]) > 1e-5f)
            return false;
    return true;
}

inline QByteArray text(const QMatrix4x4 &m)
{
    QString out;
    QDebug(&out) << m;
    return out.toUtf8();
}

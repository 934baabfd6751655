#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QtTest>

// The font files that the text tests draw with, from small Debian packages
// that the test command installs, so that what they expect does not depend
// on the fonts a machine happens to have.
namespace testfonts {

// Latin, Greek, Cyrillic, Hebrew and Arabic.
inline const QString dejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
inline const QString lohit =
    QStringLiteral("/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf");
inline const QString loma = QStringLiteral("/usr/share/fonts/truetype/tlwg/Loma.ttf");
// Chinese and Japanese.
inline const QString droid =
    QStringLiteral("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf");
// The baked Latin atlas's own face.
inline const QString openSans =
    QStringLiteral("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf");

inline QString packageOf(const QString &file)
{
    if (file == dejaVu)
        return QStringLiteral("fonts-dejavu-core");
    if (file == lohit)
        return QStringLiteral("fonts-lohit-deva");
    if (file == loma)
        return QStringLiteral("fonts-tlwg-loma-ttf");
    if (file == openSans)
        return QStringLiteral("fonts-open-sans");
    return QStringLiteral("fonts-droid-fallback");
}

// Why a test cannot run: the first of `files` not installed and its
// package; empty when all are there.
inline QString missing(const QStringList &files)
{
    for (const QString &file : files)
        if (!QFile::exists(file))
            return QStringLiteral("%1 is missing: install %2").arg(file, packageOf(file));
    return QString();
}

} // namespace testfonts

// Skips the test function when one of the font files is not installed.
#define SKIP_WITHOUT_FONTS(...)                                                                    \
    do {                                                                                           \
        const QString missingFonts = testfonts::missing(QStringList{__VA_ARGS__});                 \
        if (!missingFonts.isEmpty())                                                               \
            QSKIP(qPrintable(missingFonts));                                                       \
    } while (false)

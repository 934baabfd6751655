// The faces that text is drawn from: a character falls back to the first
// file that has it, a file that FreeType cannot read (garbage, a truncated
// font, a FIFO, a folder) is passed over with one line however often it is
// asked for, and the system's fonts answer through fontconfig.
#include "TestFonts.h"
#include "text/FontCollection.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

using namespace testfonts;

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray fileStart(const QString &path, qint64 length)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(length) : QByteArray();
}

} // namespace

class TestFontCollection : public QObject
{
    Q_OBJECT

private slots:
    void fallsBackToTheNextFile();
    void unreadableFontsAreSkipped_data();
    void unreadableFontsAreSkipped();
    void noReadableFont();
    void systemFontsThroughFontconfig();
    void fontconfigListsAFontFreeTypeCannotRead();
};

void TestFontCollection::fallsBackToTheNextFile()
{
    SKIP_WITHOUT_FONTS(dejaVu);
    SKIP_WITHOUT_FONTS(droid);
    FontCollection fonts({dejaVu, droid});
    const FontFace *latin = fonts.faceFor(U'A', QByteArray());
    QVERIFY(latin);
    QCOMPARE(latin->path(), dejaVu);
    QCOMPARE(fonts.primary(), latin);

    const FontFace *han = fonts.faceFor(U'你', "zh", latin);
    QVERIFY(han);
    QCOMPARE(han->path(), droid);
    QVERIFY(han->hasCharacter(U'你'));
    QVERIFY(han->id() != latin->id());
    // The face asked for is kept when it has the character, as both have a space.
    QCOMPARE(fonts.faceFor(U' ', QByteArray(), han), han);
    QCOMPARE(fonts.faceFor(U' ', QByteArray(), latin), latin);
    QCOMPARE(fonts.faceFor(U'\uE000', QByteArray()), nullptr);
    QVERIFY(fonts.problems().isEmpty());
}

void TestFontCollection::unreadableFontsAreSkipped_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("garbage") << QStringLiteral("garbage");
    QTest::newRow("truncated font") << QStringLiteral("truncated");
    QTest::newRow("empty file") << QStringLiteral("empty");
    QTest::newRow("FIFO") << QStringLiteral("fifo");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("missing") << QStringLiteral("missing");
}

void TestFontCollection::unreadableFontsAreSkipped()
{
    QFETCH(QString, kind);
    SKIP_WITHOUT_FONTS(dejaVu);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bad = dir.filePath(QStringLiteral("bad.ttf"));
    // A TrueType version number, then anything but tables.
    static const char garbage[] = "\x00\x01\x00\x00 not a font at all";
    if (kind == QLatin1String("garbage"))
        QVERIFY(writeBytes(bad, QByteArray(garbage, sizeof garbage - 1).repeated(40)));
    else if (kind == QLatin1String("truncated"))
        QVERIFY(writeBytes(bad, fileStart(dejaVu, 300)));
    else if (kind == QLatin1String("empty"))
        QVERIFY(writeBytes(bad, QByteArray()));
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bad.ttf")));

    FontCollection fonts({bad, dejaVu});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Font .*bad\\.ttf")));
    const FontFace *face = fonts.faceFor(U'A', QByteArray());
    QVERIFY(face);
    QCOMPARE(face->path(), dejaVu);
    QCOMPARE(fonts.primary(), face);
    // Characters that no file has send the search past the bad file again.
    QCOMPARE(fonts.faceFor(U'\uE000', QByteArray()), nullptr);
    QCOMPARE(fonts.faceFor(U'\uE001', QByteArray()), nullptr);
    QCOMPARE(fonts.problems().size(), 1);
    QVERIFY2(fonts.problems().first().contains(bad), qPrintable(fonts.problems().first()));
}

void TestFontCollection::noReadableFont()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString bad = dir.filePath(QStringLiteral("bad.ttf"));
    QVERIFY(writeBytes(bad, QByteArray(4096, 'x')));
    FontCollection fonts({bad});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Font .*bad\\.ttf")));
    QCOMPARE(fonts.primary(), nullptr);
    QCOMPARE(fonts.faceFor(U'A', QByteArray()), nullptr);
    QCOMPARE(fonts.problems().size(), 1);
}

void TestFontCollection::systemFontsThroughFontconfig()
{
    FontCollection fonts;
    const FontFace *primary = fonts.primary();
    if (!primary)
        QSKIP("fontconfig lists no font that FreeType reads: install fonts-dejavu-core");
    QVERIFY(primary->hasCharacter(U'A'));
    QVERIFY(primary->isScalable());
    QVERIFY(primary->ascent() > 0.5f && primary->ascent() < 1.5f);
    QVERIFY(primary->descent() > 0.0f && primary->descent() < 0.6f);
    if (!QFileInfo::exists(droid) && !primary->hasCharacter(U'你'))
        QSKIP("no font with Han characters: install fonts-droid-fallback");
    const FontFace *han = fonts.faceFor(U'你', "zh", primary);
    QVERIFY(han);
    QVERIFY(han->hasCharacter(U'你'));
    // The answer is remembered, and the opened face answers other characters.
    QCOMPARE(fonts.faceFor(U'你', "zh"), han);
    QCOMPARE(fonts.faceFor(U'好', "zh", han), han);
}

// A font that fontconfig scanned and keeps in its cache, and that was
// spoiled since: passed over with one line, and the next font it lists
// draws instead.
void TestFontCollection::fontconfigListsAFontFreeTypeCannotRead()
{
    SKIP_WITHOUT_FONTS(dejaVu, loma);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("fonts")));
    const QString spoiled = dir.filePath(QStringLiteral("fonts/a-spoiled.ttf"));
    QVERIFY(QFile::copy(dejaVu, spoiled));
    // Loma has Latin letters too.
    QVERIFY(QFile::copy(loma, dir.filePath(QStringLiteral("fonts/b-good.ttf"))));
    const QString configuration = dir.filePath(QStringLiteral("fonts.conf"));
    QVERIFY(writeBytes(configuration, QStringLiteral("<?xml version=\"1.0\"?>\n"
                                                     "<fontconfig><dir>%1</dir>"
                                                     "<cachedir>%2</cachedir></fontconfig>\n")
                                          .arg(dir.filePath(QStringLiteral("fonts")),
                                               dir.filePath(QStringLiteral("cache")))
                                          .toUtf8()));
    qputenv("FONTCONFIG_FILE", configuration.toLocal8Bit());
    {
        // Scans the folder and writes the cache.
        FontCollection scanning;
        QVERIFY(scanning.primary());
        QVERIFY(scanning.problems().isEmpty());
    }
    // The same size, so that nothing but FreeType can tell.
    QVERIFY(writeBytes(spoiled, QByteArray(int(QFileInfo(dejaVu).size()), 'x')));
    FontCollection fonts;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("a-spoiled\\.ttf")));
    const FontFace *face = fonts.faceFor(U'A', QByteArray());
    qunsetenv("FONTCONFIG_FILE");
    QVERIFY(face);
    QVERIFY(face->path().endsWith(QStringLiteral("b-good.ttf")));
    QCOMPARE(fonts.problems().size(), 1);
    QVERIFY2(fonts.problems().first().contains(spoiled), qPrintable(fonts.problems().first()));
}

QTEST_MAIN(TestFontCollection)
#include "tst_fontcollection.moc"

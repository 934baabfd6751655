// A label's text as it is shaped: breaks and tabs become spaces, control
// characters go, lone surrogates become U+FFFD, and a text too long ends at
// a whole grapheme and an ellipsis, quickly however long it is.
#include "text/LabelText.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

const QChar replacement(0xFFFD);
const QString ellipsis(QChar(0x2026));

int codePoints(const QString &text)
{
    return int(text.toUcs4().size());
}

} // namespace

class TestLabelText : public QObject
{
    Q_OBJECT

private slots:
    void sanitized_data();
    void sanitized();
    void clipsAtGrapheme_data();
    void clipsAtGrapheme();
    void longTextIsClippedQuickly();
};

void TestLabelText::sanitized_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("plain") << QStringLiteral("Cube 1") << QStringLiteral("Cube 1");
    QTest::newRow("tab and newline") << QStringLiteral("a\tb\nc") << QStringLiteral("a b c");
    QTest::newRow("Windows line end is one break")
        << QStringLiteral("a\r\nb\rc") << QStringLiteral("a b c");
    QTest::newRow("line and paragraph separators")
        << QStringLiteral("a\u2028b\u2029c") << QStringLiteral("a b c");
    QTest::newRow("controls removed")
        << QStringLiteral("a\x01\x1b[0m\x7f\u0090b") << QStringLiteral("a[0mb");
    QTest::newRow("null removed") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                                  << QStringLiteral("ab");
    QTest::newRow("joiners and bidi marks kept")
        << QStringLiteral("\u200Fa\u200Db\u200Cc\u202Bd\u202C")
        << QStringLiteral("\u200Fa\u200Db\u200Cc\u202Bd\u202C");
    QTest::newRow("unpaired high surrogate")
        << QString(QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"))
        << QString(QStringLiteral("a") + replacement + QStringLiteral("b"));
    QTest::newRow("unpaired low surrogate")
        << QString(QStringLiteral("a") + QChar(0xDE00) + QStringLiteral("b"))
        << QString(QStringLiteral("a") + replacement + QStringLiteral("b"));
    QTest::newRow("high surrogate at the end") << QString(QStringLiteral("a") + QChar(0xD83D))
                                               << QString(QStringLiteral("a") + replacement);
    QTest::newRow("two highs then a low")
        << QString(QChar(0xD83D) + QString(QChar(0xD83D)) + QChar(0xDE00))
        << QString(replacement + QStringLiteral("\U0001F600"));
    QTest::newRow("pair kept") << QStringLiteral("\U0001F600") << QStringLiteral("\U0001F600");
    QTest::newRow("exactly the longest") << QString(LabelText::longest, QLatin1Char('x'))
                                         << QString(LabelText::longest, QLatin1Char('x'));
    QTest::newRow("one more than the longest")
        << QString(LabelText::longest + 1, QLatin1Char('x'))
        << QString(LabelText::longest - 1, QLatin1Char('x')) + ellipsis;
    // Removed characters take no room.
    QTest::newRow("controls do not count")
        << QString(LabelText::longest, QLatin1Char('x')) + QStringLiteral("\x01\x02")
        << QString(LabelText::longest, QLatin1Char('x'));
    // Supplementary characters count once each.
    QTest::newRow("surrogate pairs count once")
        << QString(QStringLiteral("\U0001F600").repeated(LabelText::longest))
        << QString(QStringLiteral("\U0001F600").repeated(LabelText::longest));
}

void TestLabelText::sanitized()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(LabelText::sanitized(text), expected);
}

void TestLabelText::clipsAtGrapheme_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("unitCodePoints");

    QTest::newRow("surrogate pair") << QStringLiteral("\U0001F600") << 1;
    QTest::newRow("e and combining acute") << QStringLiteral("e\u0301") << 2;
    QTest::newRow("Devanagari conjunct") << QStringLiteral("क्ष") << 3;
    QTest::newRow("emoji ZWJ sequence") << QStringLiteral("\U0001F469\u200D\U0001F4BB") << 3;
    QTest::newRow("flag") << QStringLiteral("\U0001F1E9\U0001F1EA") << 2;
}

// Two letters and then graphemes of `unit`: the 197 code points left before
// the ellipsis are no whole number of any of these units but the first, so
// the clip falls inside a grapheme.
void TestLabelText::clipsAtGrapheme()
{
    QFETCH(QString, unit);
    QFETCH(int, unitCodePoints);
    const QString text = QStringLiteral("xy") + unit.repeated(LabelText::longest);
    const QString clipped = LabelText::sanitized(text);
    QVERIFY(clipped.endsWith(ellipsis));
    const QString kept = clipped.chopped(1);
    QVERIFY(codePoints(clipped) <= LabelText::longest);
    const int whole = (LabelText::longest - 3) / unitCodePoints;
    QCOMPARE(kept, QStringLiteral("xy") + unit.repeated(whole));
}

void TestLabelText::longTextIsClippedQuickly()
{
    const QString text = QStringLiteral("ab\u0301\t\x01").repeated(20000);
    QCOMPARE(text.size(), 100000);
    QElapsedTimer timer;
    timer.start();
    const QString clipped = LabelText::sanitized(text);
    // A pass over the text takes well under a millisecond; one that goes
    // back over it for every character takes seconds.
    QVERIFY2(timer.elapsed() < 250, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
    QVERIFY(clipped.endsWith(ellipsis));
    QVERIFY(codePoints(clipped) <= LabelText::longest);
    QVERIFY(codePoints(clipped) >= LabelText::longest - 3);
    QVERIFY(!clipped.contains(QLatin1Char('\t')));
    QVERIFY(!clipped.contains(QChar(1)));
}

QTEST_MAIN(TestLabelText)
#include "tst_labeltext.moc"

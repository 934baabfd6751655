/*
 * Checks the reader of font descriptors at three depths: a single field, a whole text and a file.
 * Texts for parse() are put together by descriptor() from a header, a count line and glyph lines,
 * and the resulting map of glyphs is turned into strings by describe() for comparison. Files go
 * through read(): a small fixture, an absent path and the fonts in the Qt resources. For those
 * fonts recordOf() looks up the expected record in the raw text, so the reader is not checked
 * against itself. The script number passed along decides which key an id gets.
 */
#include "text/FontDescriptor.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

using KeysOfIds = QMap<int, QString>;

// "x y width height xoffset yoffset xadvance": a glyph in the descriptor's
// field order.
QString fieldsOf(const Glyph &g)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
        .arg(g.x)
        .arg(g.y)
        .arg(g.width)
        .arg(g.height)
        .arg(g.xOffset)
        .arg(g.yOffset)
        .arg(g.xAdvance);
}

// "[key] x y width height xoffset yoffset xadvance" for every glyph.
QStringList describe(const QMap<QString, Glyph> &table)
{
    QStringList lines;
    // QMap iterates in ascending key order, so expected lists must be sorted by key, not by the
    // order of the glyph lines: the empty key first, then the space, then "H" before "e".
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        lines << QStringLiteral("[%1] ").arg(it.key()) + fieldsOf(it.value());
    return lines;
}

// The count line is always the fourth line and the glyph lines follow it. A line end closes the
// last line too, so a row that needs a text without one has to chop it off.
QString descriptor(const QString &countLine, const QStringList &glyphLines,
                   const QString &eol = QStringLiteral("\n"))
{
    const QStringList header = {QStringLiteral("info face=\"Fixture\" size=58"),
                                QStringLiteral("common lineHeight=93 scaleW=512 scaleH=512"),
                                QStringLiteral("page id=0 file=\"fixture.png\""), countLine};
    return (header + glyphLines).join(eol) + eol;
}

// The values run from 1 to 7 in field order, and on from 8 in the next line, so two swapped fields
// show up in the comparison. The expected strings below repeat these numbers and have to change
// with them.
const QString lineA = QStringLiteral(
    "char id=65 x=1 y=2 width=3 height=4 xoffset=5 yoffset=6 xadvance=7 page=0 chnl=0");
const QString lineB = QStringLiteral(
    "char id=66 x=8 y=9 width=10 height=11 xoffset=-12 yoffset=-13 xadvance=14 page=0 chnl=0");
const QString glyphA = QStringLiteral("[A] 1 2 3 4 5 6 7");
const QString glyphB = QStringLiteral("[B] 8 9 10 11 -12 -13 14");

// The record of one id in a real descriptor, found by pattern rather than by
// the reader: "x y width height xoffset yoffset xadvance".
QString recordOf(const QString &text, int id)
{
    // The multiline option lets ^ match at the start of each line. The white space required after
    // the id keeps 6 from matching the record of 65.
    const QRegularExpression pattern(
        QStringLiteral(
            "^char\\s+id=%1\\s+x=(-?\\d+)\\s+y=(-?\\d+)\\s+width=(-?\\d+)\\s+"
            "height=(-?\\d+)\\s+xoffset=(-?\\d+)\\s+yoffset=(-?\\d+)\\s+xadvance=(-?\\d+)")
            .arg(id),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pattern.match(text);
    // The first captured text is the whole match, so mid(1) leaves the seven numbers. An id
    // without a record gives an empty string, which no glyph's fields equal, so a comparison with
    // it fails.
    return match.hasMatch() ? match.capturedTexts().mid(1).join(QLatin1Char(' ')) : QString();
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name with the _data
// suffix first to get its rows. The two names of a pair must therefore be changed together.
class DescriptorTest : public QObject
{
    Q_OBJECT

private slots:
    void fieldValue_data();
    void fieldValue();
    void parse_data();
    void parse();
    void everyWhiteSpaceCharacterSeparates();
    void everyIdOfTheScript_data();
    void everyIdOfTheScript();
    void readsFileWithCrLf();
    void missingFileGivesOneDebugLineAndEmptyTable();
    void realDescriptors_data();
    void realDescriptors();
};

void DescriptorTest::fieldValue_data()
{
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("value");

    QTest::newRow("named") << "x=322" << 322;
    QTest::newRow("negative") << "xoffset=-8" << -8;
    QTest::newRow("plus sign") << "x=+5" << 5;
    QTest::newRow("no equals sign") << "12" << 12;
    // A CR LF text cut at its line feeds leaves the CR on the last field of a line, so the number
    // must still be read with it.
    QTest::newRow("trailing CR") << "count=98\r" << 98;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("letters after equals") << "x=abc" << 0;
    // A number is taken whole or not at all: 12x gives 0, not 12.
    QTest::newRow("digits then letters") << "x=12x" << 0;
    QTest::newRow("nothing after equals") << "x=" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("second equals sign") << "a=b=3" << 0;
    QTest::newRow("hexadecimal") << "x=0x10" << 0;
    QTest::newRow("largest") << "x=2147483647" << 2147483647;
    // 2147483648 does not fit an int, so the literal is a long long and the negated value, which
    // does fit, is cast back.
    QTest::newRow("smallest") << "x=-2147483648" << int(-2147483648LL);
    // One step past either end of int gives 0 rather than a wrapped or clamped value.
    QTest::newRow("above range") << "x=2147483648" << 0;
    QTest::newRow("below range") << "x=-2147483649" << 0;
}

void DescriptorTest::fieldValue()
{
    QFETCH(QString, token);
    QFETCH(int, value);
    QCOMPARE(FontDescriptor::fieldValue(token), value);
}

void DescriptorTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("script");
    QTest::addColumn<QStringList>("glyphs");

    const QString count2 = QStringLiteral("chars count=2");
    const QStringList ab = {glyphA, glyphB};

    QTest::newRow("LF") << descriptor(count2, {lineA, lineB}) << 0 << ab;
    QTest::newRow("CR LF") << descriptor("chars count=2", {lineA, lineB}, "\r\n") << 0 << ab;
    // Chopping one character removes the final LF, so the last glyph line ends with the text.
    QTest::newRow("no final line end") << descriptor(count2, {lineA, lineB}).chopped(1) << 0 << ab;
    // Fields count by their position, so other names in the same order give the same glyph.
    QTest::newRow("field names are not read")
        << descriptor("chars count=1", {"glyph a=65 b=1 c=2 d=3 e=4 f=5 g=6 h=7"}) << 0
        << QStringList{glyphA};
    QTest::newRow("bare numbers") << descriptor("chars count=1", {"char 65 1 2 3 4 5 6 7"}) << 0
                                  << QStringList{glyphA};
    QTest::newRow("tabs and leading blanks")
        << descriptor("chars count=1", {"\t char\tid=65  x=1 y=2\twidth=3 height=4 xoffset=5 "
                                        "yoffset=6 xadvance=7"})
        << 0 << QStringList{glyphA};
    QTest::newRow("vertical tab and form feed separate")
        << descriptor("chars count=1", {"char\vid=65\fx=1 y=2 width=3 height=4 xoffset=5 "
                                        "yoffset=6 xadvance=7"})
        << 0 << QStringList{glyphA};
    QTest::newRow("no-break space separates")
        << descriptor("chars count=1", {QStringLiteral("char id=65 x=1\u00a0y=2 width=3 height=4 "
                                                       "xoffset=5 yoffset=6 xadvance=7 page=0")})
        << 0 << QStringList{glyphA};
    QTest::newRow("ideographic spaces separate")
        << descriptor("chars count=1", {QStringLiteral("char\u3000id=65\u3000\u3000x=1 y=2 "
                                                       "width=3 height=4 xoffset=5 yoffset=6 "
                                                       "xadvance=7")})
        << 0 << QStringList{glyphA};
    // The escape takes exactly four hex digits, so the y after it is a letter of the text. "x=1"
    // and "y=2" stay one field with two equals signs, which reads 0, and the fields after it move
    // up one place: y takes 3 from width, and xadvance takes 0 from page.
    QTest::newRow("zero-width space does not separate")
        << descriptor("chars count=1", {QStringLiteral("char id=65 x=1\u200by=2 width=3 height=4 "
                                                       "xoffset=5 yoffset=6 xadvance=7 page=0")})
        << 0 << QStringList{"[A] 0 3 4 5 6 7 0"};
    // An id the script has no key for is not dropped: its glyph is stored under the empty key.
    QTest::newRow("id outside the table")
        << descriptor("chars count=1", {"char id=10 x=1 y=2 width=3 height=4 xoffset=5 yoffset=6 "
                                        "xadvance=7"})
        << 0 << QStringList{"[] 1 2 3 4 5 6 7"};
    QTest::newRow("later line replaces earlier")
        << descriptor(count2, {lineA, "char id=65 x=9 y=9 width=9 height=9 xoffset=9 yoffset=9 "
                                      "xadvance=9"})
        << 0 << QStringList{"[A] 9 9 9 9 9 9 9"};
    QTest::newRow("lines after the count are not read")
        << descriptor("chars count=1", {lineA, lineB}) << 0 << QStringList{glyphA};
    // Without xadvance the line has eight parts, one too few for a glyph. The count is 3 so that
    // the short line may use up one of the lines to read and the last one is still reached.
    QTest::newRow("short glyph line is skipped")
        << descriptor("chars count=3",
                      {lineA, "char id=67 x=1 y=2 width=3 height=4 xoffset=5 yoffset=6", lineB})
        << 0 << ab;
    // The blank line uses up one of the two lines counted, so reading stops after the first glyph.
    QTest::newRow("blank line counts as a glyph line")
        << descriptor(count2, {"", lineA, lineB}) << 0 << QStringList{glyphA};
    QTest::newRow("non-numeric field reads 0")
        << descriptor("chars count=1", {"char id=65 x=abc y=2 width=3 height=4 xoffset=5 "
                                        "yoffset=6 xadvance=7"})
        << 0 << QStringList{"[A] 0 2 3 4 5 6 7"};
    QTest::newRow("fewer lines than the count")
        << descriptor("chars count=5", {lineA, lineB}) << 0 << ab;
    // The text ends long before the count does, and the first glyph line's index plus this count
    // would exceed an int.
    QTest::newRow("largest count")
        << descriptor("chars count=2147483647", {lineA, lineB}) << 0 << ab;
    // The number is above the range of int, so it reads 0 and no glyph line is read.
    QTest::newRow("count out of range")
        << descriptor("chars count=4294967296", {lineA, lineB}) << 0 << QStringList();
    QTest::newRow("negative count")
        << descriptor("chars count=-1", {lineA, lineB}) << 0 << QStringList();
    QTest::newRow("count line without a second part")
        << descriptor("chars", {lineA, lineB}) << 0 << QStringList();
    // Unlike in glyph lines, where a run of blanks is one separator, the second space here leaves
    // an empty second part, which reads 0.
    QTest::newRow("count after two spaces reads as empty")
        << descriptor("chars  count=2", {lineA, lineB}) << 0 << QStringList();
    QTest::newRow("three lines") << "info\ncommon\npage" << 0 << QStringList();
    QTest::newRow("empty text") << "" << 0 << QStringList();
    // Lines end at LF alone, so this text is a single line and has no fourth line to take a count
    // from.
    QTest::newRow("CR-only line ends make one line")
        << descriptor(count2, {lineA, lineB}, "\r") << 0 << QStringList();
    QTest::newRow("unknown script") << descriptor(count2, {lineA, lineB}) << 3 << QStringList();
    QTest::newRow("negative script") << descriptor(count2, {lineA, lineB}) << -1 << QStringList();
    // Ids 0 and 48 share the key "0" in this script. This row and the next swap their order to
    // show that the later line wins, not the larger id.
    QTest::newRow("Cyrillic: id 48 after id 0 holds the zero")
        << descriptor(count2,
                      {"char id=0 x=1 y=1 width=1 height=1 xoffset=1 yoffset=1 xadvance=1",
                       "char id=48 x=2 y=2 width=2 height=2 xoffset=2 yoffset=2 xadvance=2"})
        << 1 << QStringList{"[0] 2 2 2 2 2 2 2"};
    QTest::newRow("Cyrillic: id 0 after id 48 holds the zero")
        << descriptor(count2, {"char id=48 x=2 y=2 width=2 height=2 xoffset=2 yoffset=2 xadvance=2",
                               "char id=0 x=1 y=1 width=1 height=1 xoffset=1 yoffset=1 xadvance=1"})
        << 1 << QStringList{"[0] 1 1 1 1 1 1 1"};
}

void DescriptorTest::parse()
{
    QFETCH(QString, text);
    QFETCH(int, script);
    QFETCH(QStringList, glyphs);
    QCOMPARE(describe(FontDescriptor::parse(text, script)), glyphs);
}

// Unicode's white space (the characters \s stands for): tab to CR, space,
// next line, no-break space, Ogham space mark, the spaces from en quad to
// hair space, line and paragraph separators, narrow no-break space, medium
// mathematical space and ideographic space.
static bool isUnicodeWhiteSpace(ushort unit)
{
    // Static, so the list is built once and not for each of the more than 60,000 units tried.
    static const QVector<ushort> spaces = {0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085,
                                           0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004,
                                           0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028,
                                           0x2029, 0x202F, 0x205F, 0x3000};
    return spaces.contains(unit);
}

// Every UTF-16 unit placed between two fields: the fields stay apart exactly
// when the unit is white space. LF ends the line first and lone surrogates
// are not characters, so neither is tried.
void DescriptorTest::everyWhiteSpaceCharacterSeparates()
{
    // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and the loop would
    // not end.
    for (int unit = 0; unit <= 0xFFFF; ++unit) {
        if (unit == 0x000A || QChar::isSurrogate(uint(unit)))
            continue;
        // The page field keeps the line long enough when the unit does not separate: the ten parts
        // become nine, still enough for a glyph.
        const QString line = QStringLiteral("char id=65 x=1") + QChar(ushort(unit)) +
                             QStringLiteral("y=2 width=3 height=4 xoffset=5 yoffset=6 xadvance=7 "
                                            "page=0");
        const QMap<QString, Glyph> table =
            FontDescriptor::parse(descriptor(QStringLiteral("chars count=1"), {line}), 0);
        // If the unit joins the two fields, width moves into the place of y, which then reads 3
        // instead of 2.
        const bool separated = table.value(QStringLiteral("A")).y == 2;
        QVERIFY2(separated == isUnicodeWhiteSpace(ushort(unit)),
                 qPrintable(QStringLiteral("U+%1").arg(unit, 4, 16, QLatin1Char('0'))));
    }
}

void DescriptorTest::everyIdOfTheScript_data()
{
    QTest::addColumn<int>("script");
    // The keys of ids 32 to 126 in order; empty for a script without them.
    QTest::addColumn<QString>("printable");
    // Keys of ids outside 32..126.
    QTest::addColumn<KeysOfIds>("others");

    QTest::newRow("Latin") << 0
                           << QStringLiteral(
                                  " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                  "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~")
                           << KeysOfIds();
    // The character at index i belongs to id 32 + i, so the order matters: я stands at id 38, Ё at
    // 60, ё at 62 and Я at 95. Id 92, between Ы and Э, holds a backslash, so the capital Ь has no
    // id.
    QTest::newRow("Cyrillic") << 1
                              << QStringLiteral(
                                     " !\"#$%я'()*+,-./0123456789:;Ё=ё?АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩ"
                                     "ЪЫ\\ЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэю")
                              << KeysOfIds{{0, QStringLiteral("0")}};
    QTest::newRow("Chinese") << 2 << QString()
                             << KeysOfIds{
                                    {19990, QStringLiteral("世")}, {20113, QStringLiteral("云")},
                                    {20320, QStringLiteral("你")}, {22238, QStringLiteral("回")},
                                    {22909, QStringLiteral("好")}, {23478, QStringLiteral("家")},
                                    {26441, QStringLiteral("杉")}, {30028, QStringLiteral("界")},
                                    {65281, QStringLiteral("！")}, {65292, QStringLiteral("，")}};
}

void DescriptorTest::everyIdOfTheScript()
{
    QFETCH(int, script);
    QFETCH(QString, printable);
    // The alias keeps the type a single macro argument; QMap<int, QString> would be split at its
    // comma.
    QFETCH(KeysOfIds, others);

    // Every id from 0 to 65535, then two no table has; x holds the id.
    QList<int> ids;
    for (int id = 0; id <= 65535; ++id)
        ids << id;
    // 70000 does not fit 16 bits and would turn into 4464 if it were cut down to them. As the last
    // line, -5 is the one the empty key must end up holding.
    ids << 70000 << -5;
    QStringList lines;
    // One arg() call fills both places marked %1, so x repeats the id and tells later which line a
    // key's glyph came from.
    for (int id : ids)
        lines << QStringLiteral("char id=%1 x=%1 y=0 width=0 height=0 xoffset=0 yoffset=0 "
                                "xadvance=0")
                     .arg(id);
    const QMap<QString, Glyph> table = FontDescriptor::parse(
        descriptor(QStringLiteral("chars count=%1").arg(ids.size()), lines), script);

    // Where two ids share a key, the later line wins.
    QMap<QString, int> expected = {{QString(), -5}};
    // The ids in both lists are met in ascending order in the text, so the later line is the one
    // with the larger id. For the Cyrillic "0" this loop enters 0 and the next raises it to 48.
    // The default of -1 lies below id 0, so that id is entered as well.
    for (auto it = others.cbegin(); it != others.cend(); ++it)
        expected[it.value()] = qMax(expected.value(it.value(), -1), it.key());
    for (int i = 0; i < printable.size(); ++i)
        expected[printable.mid(i, 1)] = qMax(expected.value(printable.mid(i, 1), -1), 32 + i);

    QMap<QString, int> actual;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        actual[it.key()] = it.value().x;
    // Comparing whole maps also catches keys that should not be there, not just wrong or absent
    // ones.
    QCOMPARE(actual, expected);
    QVERIFY(!table.contains(QStringLiteral("Ь")));
}

void DescriptorTest::readsFileWithCrLf()
{
    const QMap<QString, Glyph> table =
        FontDescriptor::read(QStringLiteral(FIXTURES_DIR "/he.fnt"), 0);
    QCOMPARE(describe(table),
             QStringList({"[] 0 0 0 0 0 0 0", "[ ] 0 0 0 0 -8 0 28", "[H] 322 213 47 59 -2 5 57",
                          "[e] 40 400 44 50 -5 15 48"}));
}

void DescriptorTest::missingFileGivesOneDebugLineAndEmptyTable()
{
    const QString path = QStringLiteral(FIXTURES_DIR "/absent.fnt");
    // The message has to be announced before the call that prints it, and the test fails if it
    // does not come. The text must match exactly: the two spaces are the one in the message and
    // the one qDebug() puts between items, and qDebug() also quotes a string.
    QTest::ignoreMessage(QtDebugMsg, qPrintable("Failed to open the file:  \"" + path + "\""));
    QVERIFY(FontDescriptor::read(path, 0).isEmpty());
}

void DescriptorTest::realDescriptors_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("script");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("key");
    // The id whose record the key must hold, which matters where several ids share a key. The size
    // counts keys, not records: 95 printable ids and the empty key make 96, and ten Chinese
    // characters and the empty key make 11.
    QTest::addColumn<int>("heldId");

    const QString latin = QStringLiteral(":/Assets/Fonts/Candara.fnt");
    const QString cyrillic = QStringLiteral(":/Assets/Fonts/CyrillicSans.fnt");
    const QString chinese = QStringLiteral(":/Assets/Fonts/fireflysung.fnt");
    QTest::newRow("Latin: the last unknown id") << latin << 0 << 96 << QString() << 127;
    QTest::newRow("Latin: a letter") << latin << 0 << 96 << QStringLiteral("H") << 72;
    QTest::newRow("Cyrillic: the later zero") << cyrillic << 1 << 96 << QStringLiteral("0") << 48;
    QTest::newRow("Cyrillic: the line feed") << cyrillic << 1 << 96 << QString() << 10;
    QTest::newRow("Cyrillic: a letter") << cyrillic << 1 << 96 << QStringLiteral("Я") << 95;
    QTest::newRow("Chinese: the space") << chinese << 2 << 11 << QString() << 32;
    QTest::newRow("Chinese: a character") << chinese << 2 << 11 << QStringLiteral("家") << 23478;
}

void DescriptorTest::realDescriptors()
{
    QFETCH(QString, path);
    QFETCH(int, script);
    QFETCH(int, size);
    QFETCH(QString, key);
    QFETCH(int, heldId);

    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QString text = QString::fromUtf8(file.readAll());
    const QMap<QString, Glyph> table = FontDescriptor::read(path, script);
    QCOMPARE(table.size(), size);
    // For an absent key value() would return a default glyph, so presence is checked before the
    // fields are compared.
    QVERIFY(table.contains(key));
    QCOMPARE(fieldsOf(table.value(key)), recordOf(text, heldId));
}

// Needs no window system: the application object is a QCoreApplication, which is enough for files
// and Qt resources.
QTEST_GUILESS_MAIN(DescriptorTest)
#include "tst_descriptor.moc"

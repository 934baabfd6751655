// The catalogues as a Russian or Chinese session reads them: each count takes
// its language's numerus form, the help's devices keep their groups, and
// English, with no catalogue at all, keeps its own two forms.
#include "app/ControlsHelp.h"
#include "model/ModelLabels.h"
#include "model/RegularFile.h"

#include <QTranslator>
#include <QtTest>
#include <memory>

namespace {

// Installed for one test, removed when it ends.
std::unique_ptr<QTranslator> installed(const QString &language)
{
    auto translator = std::make_unique<QTranslator>();
    const QString file = QStringLiteral(":/translations/stencil-outlining_%1.qm").arg(language);
    if (!translator->load(file) || !QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator;
}

} // namespace

class TranslationsTest : public QObject
{
    Q_OBJECT

private slots:
    void englishNeedsNoCatalogue_data();
    void englishNeedsNoCatalogue();
    void russianCountsTakeTheirForm_data();
    void russianCountsTakeTheirForm();
    void chineseCountsHaveOneForm();
    void translatedDevicesKeepTheirGroups();
};

void TranslationsTest::englishNeedsNoCatalogue_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << qint64(0) << "0 bytes";
    QTest::newRow("one") << qint64(1) << "1 byte";
    QTest::newRow("two") << qint64(2) << "2 bytes";
    QTest::newRow("just under a KiB") << qint64(1023) << "1023 bytes";
    QTest::newRow("a KiB and a half") << qint64(1536) << "1.5 KiB";
}

void TranslationsTest::englishNeedsNoCatalogue()
{
    QFETCH(qint64, bytes);
    QTEST(RegularFile::sizeText(bytes), "shown");
}

// Russian nouns after a number: one form after 1, 21, 101 (but not 11),
// another after 2 to 4 and 22 to 24 (but not 12 to 14), the third otherwise.
void TranslationsTest::russianCountsTakeTheirForm_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("triangles");
    QTest::addColumn<QString>("bytes");
    QTest::newRow("1") << 1 << QString::fromUtf8("1 треугольник") << QString::fromUtf8("1 байт");
    QTest::newRow("2") << 2 << QString::fromUtf8("2 треугольника") << QString::fromUtf8("2 байта");
    QTest::newRow("4") << 4 << QString::fromUtf8("4 треугольника") << QString::fromUtf8("4 байта");
    QTest::newRow("5") << 5 << QString::fromUtf8("5 треугольников") << QString::fromUtf8("5 байт");
    QTest::newRow("11") << 11 << QString::fromUtf8("11 треугольников")
                        << QString::fromUtf8("11 байт");
    QTest::newRow("12") << 12 << QString::fromUtf8("12 треугольников")
                        << QString::fromUtf8("12 байт");
    QTest::newRow("21") << 21 << QString::fromUtf8("21 треугольник")
                        << QString::fromUtf8("21 байт");
    QTest::newRow("23") << 23 << QString::fromUtf8("23 треугольника")
                        << QString::fromUtf8("23 байта");
    QTest::newRow("111") << 111 << QString::fromUtf8("111 треугольников")
                         << QString::fromUtf8("111 байт");
}

void TranslationsTest::russianCountsTakeTheirForm()
{
    QFETCH(int, count);
    const auto russian = installed(QStringLiteral("ru"));
    QVERIFY(russian);
    QTEST(ModelLabels::triangles(std::size_t(count)), "triangles");
    QTEST(RegularFile::sizeText(count), "bytes");
}

// The count keeps English's thousands separators in every language.
void TranslationsTest::chineseCountsHaveOneForm()
{
    const auto chinese = installed(QStringLiteral("zh_CN"));
    QVERIFY(chinese);
    QCOMPARE(ModelLabels::triangles(1), QString::fromUtf8("1 个三角形"));
    QCOMPARE(ModelLabels::triangles(1000000), QString::fromUtf8("1,000,000 个三角形"));
}

// Rows group by their device's English name: every device shows translated,
// rows of one device under one name and no two devices under the same.
void TranslationsTest::translatedDevicesKeepTheirGroups()
{
    const auto russian = installed(QStringLiteral("ru"));
    QVERIFY(russian);
    const QVector<ControlsHelp::Row> &rows = ControlsHelp::rows();
    for (const ControlsHelp::Row &row : rows)
        QVERIFY2(row.device != row.deviceKey, qPrintable(row.deviceKey));
    for (const ControlsHelp::Row &a : rows)
        for (const ControlsHelp::Row &b : rows)
            QCOMPARE(a.device == b.device, a.deviceKey == b.deviceKey);
}

QTEST_GUILESS_MAIN(TranslationsTest)
#include "tst_translations.moc"

// How --select finds a model's object: by name first, then by number.
#include "model/ObjectLookup.h"

#include <QtTest>

// Looks texts up in one fixed list of five names, row by row, and compares the index found with
// the expected one, where -1 stands for no match. A separate check reads the message for a failed
// lookup.
class ObjectLookupTest : public QObject
{
    Q_OBJECT

private slots:
    void find_data();
    void find();
    void notFoundNamesTheRange();
};

void ObjectLookupTest::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");

    QTest::newRow("a name") << "Wheel" << 1;
    QTest::newRow("the first of two names") << "Bolt" << 2;
    // Numbers count from one but the result counts from zero: with five names, "1" gives 0 and "5"
    // gives 4.
    QTest::newRow("a number") << "1" << 0;
    QTest::newRow("the last number") << "5" << 4;
    // An object may be named like a number: its name wins.
    QTest::newRow("a name that is a number") << "2" << 3;
    QTest::newRow("a number past the end") << "6" << -1;
    QTest::newRow("zero") << "0" << -1;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("names are case-sensitive") << "wheel" << -1;
    QTest::newRow("unknown") << "Door" << -1;
}

void ObjectLookupTest::find()
{
    QFETCH(QString, text);
    // "Bolt" stands at 2 and 4. "2" stands at 3, where reading it as a number would give 1.
    const QStringList names = {"Body", "Wheel", "Bolt", "2", "Bolt"};
    QTEST(ObjectLookup::find(names, text), "index");
}

void ObjectLookupTest::notFoundNamesTheRange()
{
    const QString line = ObjectLookup::notFound("Door", "car.glb", 12);
    QVERIFY2(line.contains("\"Door\"") && line.contains("\"car.glb\"") && line.contains("1 to 12"),
             qPrintable(line));
}

QTEST_GUILESS_MAIN(ObjectLookupTest)
#include "tst_objectlookup.moc"

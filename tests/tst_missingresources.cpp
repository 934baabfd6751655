// The viewer built without one of its resource collections (MISSING names
// it: models, fonts or shaders) still starts, draws and takes clicks, and
// says on the debug output which files it could not read.
#include "GlSession.h"

#include <QFile>
#include <QtTest>

class MissingResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void collectionIsAbsent();
    void viewerRunsWithoutIt();
};

void MissingResourcesTest::collectionIsAbsent()
{
    const QString missing = QStringLiteral(MISSING);
    QCOMPARE(QFile::exists(":/Assets/Models/House.dae"), missing != "models");
    QCOMPARE(QFile::exists(":/Assets/Fonts/Candara.fnt"), missing != "fonts");
    QCOMPARE(QFile::exists(":/Assets/Shaders/default.vert"), missing != "shaders");
}

// The viewer's line for each file it cannot read, then Qt's own warning for
// each of the collection's three images that cannot be uploaded.
static void expectMissingFileLines(const QString &missing)
{
    if (missing == "shaders")
        return;
    if (missing == "models") {
        for (const char *model : {"Ground", "House", "HouseOutline", "Tree", "TreeOutline"})
            QTest::ignoreMessage(
                QtDebugMsg,
                qPrintable(QString("\"Failed to open file: :/Assets/Models/%1.dae\"").arg(model)));
    } else {
        for (const char *font : {"Candara", "CyrillicSans", "fireflysung"})
            QTest::ignoreMessage(
                QtDebugMsg,
                qPrintable(
                    QString("Failed to open the file:  \":/Assets/Fonts/%1.fnt\"").arg(font)));
    }
    for (int image = 0; image < 3; ++image)
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("QOpenGLTexture::setData.*null image"));
}

void MissingResourcesTest::viewerRunsWithoutIt()
{
    expectMissingFileLines(QStringLiteral(MISSING));

    GlSession session;
    QVERIFY(session.started());
    for (const QPoint &at : {QPoint(150, 300), QPoint(380, 320), QPoint(5, 5)})
        QVERIFY(session.click(at));
    session.moveTheCamera();
    QVERIFY(session.resize(QSize(400, 300)));
    session.verifyNoGlError();
}

QTEST_MAIN(MissingResourcesTest)
#include "tst_missingresources.moc"

// The viewer built without one of its resource collections (MISSING names
// it: models, fonts or shaders) still starts, draws and takes clicks, and
// says on the debug output which files it could not read.
#include "Input.h"
#include "ObservedWidget.h"
#include "WidgetProbe.h"

#include <QFile>
#include <QSignalSpy>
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
    const QString missing = QStringLiteral(MISSING);
    expectMissingFileLines(missing);

    ObservedWidget widget;
    QSignalSpy frames(&widget, &QOpenGLWidget::frameSwapped);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY(frames.count() > 0);
    QVERIFY(widget.observing());

    const QPoint centre(256, 256);
    for (const QPoint &at : {QPoint(150, 300), QPoint(380, 320), QPoint(5, 5)})
        QTest::mouseClick(&widget, Qt::LeftButton, {}, at);
    QTest::mousePress(&widget, Qt::MiddleButton, {}, centre);
    dragTo(&widget, centre + QPoint(30, 20), Qt::MiddleButton);
    QTest::mouseRelease(&widget, Qt::MiddleButton, {}, centre + QPoint(30, 20));
    turnWheel(&widget, 120);
    widget.resize(400, 300);
    const int seen = frames.count();
    QTRY_VERIFY(frames.count() > seen);
    QTRY_VERIFY(!WidgetProbe{widget}.clickPending());
    QVERIFY2(widget.errors.isEmpty(), qPrintable(widget.errors.join('\n')));
}

QTEST_MAIN(MissingResourcesTest)
#include "tst_missingresources.moc"

// A short scripted session with the viewer: frames, clicks, drags, wheel
// turns, the pass views, resizes and closing the window. It runs with the other tests and
// again under valgrind's memcheck, as the test valgrind_session.
#include "Input.h"
#include "TestProfile.h"
#include "WidgetProbe.h"

#include <QSignalSpy>
#include <QtTest>

class SessionTest : public QObject
{
    Q_OBJECT

private slots:
    void session();
};

void SessionTest::session()
{
    auto *widget = new Widget;
    widget->setFormat(testprofile::applied(Widget::requestedFormat()));
    QSignalSpy frames(widget, &QOpenGLWidget::frameSwapped);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget));
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() > 0, 60000);
    QVERIFY(testprofile::matches(widget->context()));

    const WidgetProbe probe{*widget};
    const QPoint centre(256, 256);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(385, 300));
    QTRY_VERIFY_WITH_TIMEOUT(!probe.clickPending(), 60000);
    QTest::mousePress(widget, Qt::MiddleButton, {}, centre);
    dragTo(widget, centre + QPoint(30, 15), Qt::MiddleButton);
    QTest::mouseRelease(widget, Qt::MiddleButton, {}, centre + QPoint(30, 15));
    QTest::mousePress(widget, Qt::RightButton, {}, centre);
    dragTo(widget, centre + QPoint(-20, 10), Qt::RightButton);
    QTest::mouseRelease(widget, Qt::RightButton, {}, centre + QPoint(-20, 10));
    turnWheel(widget, 120);
    // Every pass view for a frame, the last with a click.
    for (const Qt::Key key : {Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6}) {
        QTest::keyClick(widget, key);
        const int shown = frames.count();
        QTRY_VERIFY_WITH_TIMEOUT(frames.count() > shown, 60000);
    }
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(385, 300));
    QTRY_VERIFY_WITH_TIMEOUT(!probe.clickPending(), 60000);
    QTest::keyClick(widget, Qt::Key_1);
    widget->resize(320, 240);
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(100, 150));
    QTRY_VERIFY_WITH_TIMEOUT(!probe.clickPending(), 60000);
    widget->resize(512, 512);
    const int seen = frames.count();
    QTRY_VERIFY_WITH_TIMEOUT(frames.count() > seen, 60000);

    QVERIFY(widget->close());
    delete widget;
}

QTEST_MAIN(SessionTest)
#include "tst_session.moc"

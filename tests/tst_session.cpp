// A short scripted session with the viewer: frames, clicks, drags, wheel
// turns, the pass views of both outline methods, resizes and closing the window, with no GL error.
// It runs with the other tests and again under valgrind's memcheck, as the test valgrind_session,
// where a frame takes seconds.
#include "GlSession.h"

#include <QtTest>

class SessionTest : public QObject
{
    Q_OBJECT

private slots:
    void session();
};

void SessionTest::session()
{
    GlSession session(60000);
    QVERIFY(session.started());
    QVERIFY(session.click(QPoint(385, 300)));
    session.moveTheCamera();
    // Every pass view for a frame, the last with a click.
    for (const Qt::Key key : {Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6})
        QVERIFY(session.press(key));
    QVERIFY(session.click(QPoint(385, 300)));
    QVERIFY(session.press(Qt::Key_1));
    // The screen-space outline's steps, a wider band, and both outlines split.
    for (const Qt::Key key :
         {Qt::Key_O, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_1, Qt::Key_BracketRight, Qt::Key_S})
        QVERIFY(session.press(key));
    QVERIFY(session.resize(QSize(320, 240)));
    QVERIFY(session.click(QPoint(100, 150)));
    QVERIFY(session.resize(QSize(512, 512)));
    session.verifyNoGlError();
    QVERIFY(session.widget.close());
}

QTEST_MAIN(SessionTest)
#include "tst_session.moc"

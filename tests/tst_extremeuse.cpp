// Legal but extreme use of the window: tiny and huge sizes, zooming through
// the orbit centre, a storm of clicks, drags with two buttons held. Nothing
// may crash, raise a GL error or put a NaN into the matrices.
#include "Colours.h"
#include "GlSession.h"
#include "SilhouetteDistance.h"

#include <QtTest>
#include <cmath>
#include <memory>

class ExtremeUseTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void extremeSizes_data();
    void extremeSizes();
    void collapsedSizeKeepsTheProjectionFinite_data();
    void collapsedSizeKeepsTheProjectionFinite();
    void zoomThroughTheOrbitCentre();
    void thousandRapidClicks();
    void dragWithBothButtonsHeld();
    void screenSpaceBandAsWideAsTheLargestTexture();

private:
    void verifyFiniteMatrices();
    void wheel(int notches);

    std::unique_ptr<GlSession> session;
    // The session's window.
    ObservedWidget *widget = nullptr;
};

// std::isfinite rejects infinities as well as NaN, so a division by zero is caught in either form.
static bool isFinite(const QMatrix4x4 &matrix)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(matrix.constData()[i]))
            return false;
    return true;
}

void ExtremeUseTest::init()
{
    session = std::make_unique<GlSession>();
    widget = &session->widget;
    QVERIFY(session->started());
}

void ExtremeUseTest::cleanup()
{
    // Has to run while the session still exists; the pointer is cleared before reset() destroys
    // the window it points to.
    session->verifyNoGlError();
    widget = nullptr;
    session.reset();
}

// A failed QVERIFY returns only from this helper: the test is marked as failed, but the caller
// carries on with its next line.
void ExtremeUseTest::verifyFiniteMatrices()
{
    const WidgetProbe probe{*widget};
    QVERIFY(isFinite(probe.viewMatrix()));
    QVERIFY(isFinite(probe.projMatrix()));
    QVERIFY(isFinite(probe.projViewMatrix()));
}

void ExtremeUseTest::wheel(int notches)
{
    for (int i = 0; i < qAbs(notches); ++i)
        turnWheel(widget, notches > 0 ? 120 : -120);
}

void ExtremeUseTest::extremeSizes_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1 x 1") << QSize(1, 1);
    QTest::newRow("4096 x 2160") << QSize(4096, 2160);
    QTest::newRow("1 x 2000") << QSize(1, 2000);
}

void ExtremeUseTest::extremeSizes()
{
    QFETCH(QSize, size);
    QVERIFY(session->resize(size));
    // Clicks the last pixel inside the window: (4095, 2159) for 4096 x 2160 and (0, 0) for 1 x 1.
    QVERIFY(session->click(QPoint(size.width() - 1, size.height() - 1)));
    verifyFiniteMatrices();
    QVERIFY(WidgetProbe{*widget}.pickFramebuffer() != 0);
}

void ExtremeUseTest::collapsedSizeKeepsTheProjectionFinite_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("no height") << QSize(300, 0);
    QTest::newRow("nothing") << QSize(0, 0);
}

void ExtremeUseTest::collapsedSizeKeepsTheProjectionFinite()
{
    QFETCH(QSize, size);
    // resizeGL is called by hand, so the context has to be made current first. A ratio of width to
    // height would be infinite for 300 x 0 and NaN for 0 x 0.
    widget->makeCurrent();
    WidgetProbe{*widget}.resizeGL(size.width(), size.height());
    widget->doneCurrent();
    QVERIFY(isFinite(WidgetProbe{*widget}.projMatrix()));
    widget->resize(300, 200);
    widget->repaint();
    verifyFiniteMatrices();
}

void ExtremeUseTest::zoomThroughTheOrbitCentre()
{
    // Ten units away at 0.24 per notch: 100 notches pass the centre and beyond.
    for (int step = 0; step < 10; ++step) {
        // By the figures above, notch 42 crosses the centre, in the fifth round, so the checks
        // fall on both sides of it.
        wheel(10);
        widget->repaint();
        verifyFiniteMatrices();
    }
    wheel(-100);
    widget->repaint();
    verifyFiniteMatrices();
}

void ExtremeUseTest::thousandRapidClicks()
{
    for (int i = 0; i < 1000; ++i) {
        QTest::mouseClick(widget, Qt::LeftButton, {},
                          QPoint((i * 37) % widget->width(), (i * 91) % widget->height()));
        if (i % 50 == 0)
            QCoreApplication::processEvents();
    }
    QVERIFY(session->picksDone());
    verifyFiniteMatrices();
}

void ExtremeUseTest::dragWithBothButtonsHeld()
{
    const QPoint start(256, 256);
    const WidgetProbe probe{*widget};
    const QMatrix4x4 before = probe.viewMatrix();
    QTest::mousePress(widget, Qt::MiddleButton, {}, start);
    QTest::mousePress(widget, Qt::RightButton, {}, start);
    for (int i = 1; i <= 20; ++i)
        dragTo(widget, start + QPoint(7 * i, -5 * i), Qt::MiddleButton | Qt::RightButton);
    QVERIFY(probe.viewMatrix() != before);
    // Releasing one button ends both drags.
    QTest::mouseRelease(widget, Qt::RightButton, {}, start + QPoint(140, -100));
    // The release came at the last drag point, 20 * (7, -5) = (140, -100), so it adds no movement
    // of its own.
    const QMatrix4x4 afterRelease = probe.viewMatrix();
    dragTo(widget, start + QPoint(-50, 60), Qt::MiddleButton);
    QCOMPARE(probe.viewMatrix(), afterRelease);
    QTest::mouseRelease(widget, Qt::MiddleButton, {}, start + QPoint(-50, 60));
    widget->repaint();
    verifyFiniteMatrices();
}

namespace {

QStringList debugLines;

void keepDebugLine(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg)
        debugLines << message;
}

} // namespace

// A window as wide as the driver's largest texture still gets its whole
// screen-space band: the flood's targets, which reach beyond the window,
// keep within that size, and the flood still reaches the band's width round
// the silhouette, which the pick image (view 5) shows; the band is view 4,
// on black.
void ExtremeUseTest::screenSpaceBandAsWideAsTheLargestTexture()
{
    widget->makeCurrent();
    GLint largest = 0;
    QOpenGLContext::currentContext()->functions()->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    widget->doneCurrent();
    const int width = int(largest / widget->devicePixelRatioF());
    widget->setCaptionShown(false);
    QVERIFY(session->resize(QSize(width, 64)));
    QVERIFY(session->press(Qt::Key_5));
    const QImage pick = widget->grabFramebuffer();

    debugLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepDebugLine);
    const bool pressed = session->press(Qt::Key_O) && session->press(Qt::Key_4);
    const QImage band = widget->grabFramebuffer();
    qInstallMessageHandler(previous);
    QVERIFY(pressed);
    QVERIFY2(debugLines.isEmpty(), qPrintable(debugLines.join(QLatin1Char('\n'))));
    // Every pixel well within the band's width of the silhouette is lit.
    const float deviceWidth = float(OutlineStyle::defaultWidth * widget->devicePixelRatioF());
    const QImage silhouette = mask::of(pick, isPureRed);
    const SilhouetteDistance toSilhouette(silhouette, qCeil(deviceWidth) + 2);
    int shouldBeLit = 0, unlit = 0;
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x) {
            if (mask::isSet(silhouette, x, y) || toSilhouette.at(x, y) > deviceWidth - 1.5f)
                continue;
            ++shouldBeLit;
            unlit += !isOrange(band.pixel(x, y));
        }
    QVERIFY2(shouldBeLit > 100 && unlit <= shouldBeLit / 100,
             qPrintable(QStringLiteral("%1 of %2 unlit").arg(unlit).arg(shouldBeLit)));
}

QTEST_MAIN(ExtremeUseTest)
#include "tst_extremeuse.moc"

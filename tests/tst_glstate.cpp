// Each pass of the frame and each view leaves the GL state it found, with
// either outline method and the split, for the built-in scene and a model:
// the depth, stencil and blend state the frame sets once, the framebuffer and
// viewport it draws to, its clear colour. Every pass is run on its own, on
// the window's context, from the state a frame starts with.
#include "GlState.h"
#include "ModelSamples.h"
#include "SceneView.h"

#include <QOpenGLContext>
#include <QtTest>
#include <functional>

namespace {

using View = PassViews::View;

struct Pass
{
    QByteArray name;
    std::function<void(WidgetProbe &, const QMatrix4x4 &)> draw;
};

OutlineStyle styleOf(OutlineMethod method, bool split)
{
    OutlineStyle style;
    style.method = method;
    style.split = split;
    style.width = 12;
    return style;
}

std::vector<Pass> passes()
{
    using Show = ScreenSpaceOutline::Show;
    std::vector<Pass> all = {
        {"objects", [](WidgetProbe &p, const QMatrix4x4 &m) { p.passes().drawObjects(m, 0); }},
        {"labels",
         [](WidgetProbe &p, const QMatrix4x4 &m) {
             p.passes().drawLabels(m, FramePasses::Labels::Coverage);
         }},
        {"labels as their field",
         [](WidgetProbe &p, const QMatrix4x4 &m) {
             p.passes().drawLabels(m, FramePasses::Labels::DistanceField);
         }},
        {"shell",
         [](WidgetProbe &p, const QMatrix4x4 &m) { p.passes().drawShell(m, 0, GL_NOTEQUAL); }},
        {"pick colours",
         [](WidgetProbe &p, const QMatrix4x4 &m) { p.passes().drawPickColours(m); }},
        {"pick read",
         [](WidgetProbe &p, const QMatrix4x4 &m) {
             p.pickTarget().read(
                 QPoint(100, 100), [&] { p.passes().drawPickColours(m); },
                 p.widget.defaultFramebufferObject());
         }},
    };
    for (const auto &[name, show] :
         {std::pair{"band", Show::Band}, {"distance", Show::Distance}, {"mask", Show::Mask}})
        all.push_back({name, [show = show](WidgetProbe &p, const QMatrix4x4 &m) {
                           p.passes().drawScreenSpaceOutline(m, 1, 12.0f, show, GL_NOTEQUAL);
                       }});
    const QVector<QPair<QString, OutlineStyle>> styles = {
        {"shell", styleOf(OutlineMethod::Shell, false)},
        {"screen-space", styleOf(OutlineMethod::ScreenSpace, false)},
        {"split", styleOf(OutlineMethod::Shell, true)}};
    for (const auto &[styleName, style] : styles) {
        all.push_back({QStringLiteral("frame, %1").arg(styleName).toUtf8(),
                       [style = style](WidgetProbe &p, const QMatrix4x4 &m) {
                           p.passes().drawFrame(m, 0, FramePasses::Labels::Coverage, style);
                       }});
        for (int key = int(View::Frame); key <= int(View::DistanceField); ++key) {
            all.push_back({QStringLiteral("view %1, %2").arg(key).arg(styleName).toUtf8(),
                           [style = style, key](WidgetProbe &p, const QMatrix4x4 &m) {
                               p.views().show(View(key));
                               p.views().setOutlineStyle(style);
                               p.views().draw(p.passes(), m, 1, p.widget.devicePixelRatioF());
                               p.views().show(View::Frame);
                           }});
        }
    }
    return all;
}

} // namespace

class GlStateTest : public QObject
{
    Q_OBJECT

private slots:
    void everyPassLeavesTheFramesState_data();
    void everyPassLeavesTheFramesState();
};

void GlStateTest::everyPassLeavesTheFramesState_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("model");
    const std::vector<Pass> all = passes();
    for (const bool model : {false, true})
        for (std::size_t index = 0; index < all.size(); ++index)
            QTest::addRow("%s%s", all[index].name.constData(), model ? ", model" : "")
                << int(index) << model;
}

void GlStateTest::everyPassLeavesTheFramesState()
{
    QFETCH(int, index);
    QFETCH(bool, model);
    SceneView view;
    QVERIFY(view.waitForFirstFrame());
    if (model) {
        view.widget.showModel(samples::grid(2, 1, 2.0f), QStringLiteral("two.glb"));
        QVERIFY(view.widget.showsModel());
    }
    WidgetProbe probe = view.probe();
    Widget &widget = view.widget;
    widget.makeCurrent();
    QOpenGLExtraFunctions &gl = *QOpenGLContext::currentContext()->extraFunctions();

    // The state a frame draws its passes from: the global state, the
    // widget's framebuffer at its device size, the frame's clear colour, the
    // stencil closed to writes as every pass after the objects leaves it.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, widget.defaultFramebufferObject());
    const QSize device = widget.size() * widget.devicePixelRatioF();
    gl.glViewport(0, 0, device.width(), device.height());
    probe.setGlobalState();
    gl.glEnable(GL_MULTISAMPLE);
    gl.glDisable(GL_SCISSOR_TEST);
    gl.glStencilMask(0x00);
    gl.glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
    gl.glActiveTexture(GL_TEXTURE0);

    const GlState before = GlState::read(gl);
    passes()[std::size_t(index)].draw(probe, probe.projViewMatrix());
    const QStringList changed = before.differencesTo(GlState::read(gl));
    widget.doneCurrent();
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral("; "))));
}

QTEST_MAIN(GlStateTest)
#include "tst_glstate.moc"

// The CPU cost of a model's frame and of its pick frame: 1,000 cubes as
// 1,000 objects against the same 12,000 triangles as one object, and one
// object of a million triangles. The counters are the process's CPU time per
// frame in milliseconds, llvmpipe's worker threads included; the pick frame
// draws the pick image of the clicked pixel after the frame. Run under an X
// server.
#include "app/Widget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

namespace {

class ViewerWidget : public Widget
{
public:
    void requestPick()
    {
        const QPointF centre(width() / 2.0, height() / 2.0);
        QMouseEvent press(QEvent::MouseButtonPress, centre, mapToGlobal(centre.toPoint()),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        mousePressEvent(&press);
    }
};

ViewerWidget *viewer = nullptr;

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void showFrame()
{
    viewer->update();
    QCoreApplication::sendPostedEvents(viewer, QEvent::UpdateRequest);
}

// A grid of `side` by `side` quads, a cell `cell` wide, as one mesh.
ModelData::Mesh sheet(int side, float cell, const QVector3D &origin)
{
    ModelData::Mesh mesh;
    for (int row = 0; row <= side; ++row)
        for (int column = 0; column <= side; ++column) {
            mesh.positions.insert(mesh.positions.end(), {origin.x() + column * cell,
                                                         origin.y() + row * cell, origin.z()});
            mesh.normals.insert(mesh.normals.end(), {0.0f, 0.0f, 1.0f});
            mesh.shellNormals.insert(mesh.shellNormals.end(), {0.0f, 0.0f, 1.0f});
        }
    for (int row = 0; row < side; ++row)
        for (int column = 0; column < side; ++column) {
            const quint32 a = quint32(row * (side + 1) + column), b = a + quint32(side) + 1;
            mesh.indices.insert(mesh.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
        }
    mesh.minimum = origin;
    mesh.maximum = origin + QVector3D(side * cell, side * cell, 0.0f);
    return mesh;
}

// 1,000 sheets of 12 triangles side by side, or the same as one mesh.
std::shared_ptr<ModelData> thousandSmall(bool asOneObject)
{
    auto model = std::make_shared<ModelData>();
    ModelData::Mesh merged;
    for (int index = 0; index < 1000; ++index) {
        const QVector3D origin(float(index % 40) * 4.0f, float(index / 40) * 4.0f, 0.0f);
        // Six quads stacked a little apart: 12 triangles per object.
        ModelData::Mesh six;
        for (int layer = 0; layer < 6; ++layer) {
            ModelData::Mesh one = sheet(1, 3.0f, origin + QVector3D(0, 0, 0.1f * layer));
            const quint32 base = quint32(six.positions.size() / 3);
            six.positions.insert(six.positions.end(), one.positions.begin(), one.positions.end());
            six.normals.insert(six.normals.end(), one.normals.begin(), one.normals.end());
            six.shellNormals.insert(six.shellNormals.end(), one.shellNormals.begin(),
                                    one.shellNormals.end());
            for (const quint32 at : one.indices)
                six.indices.push_back(base + at);
        }
        if (asOneObject) {
            const quint32 base = quint32(merged.positions.size() / 3);
            merged.positions.insert(merged.positions.end(), six.positions.begin(),
                                    six.positions.end());
            merged.normals.insert(merged.normals.end(), six.normals.begin(), six.normals.end());
            merged.shellNormals.insert(merged.shellNormals.end(), six.shellNormals.begin(),
                                       six.shellNormals.end());
            for (const quint32 at : six.indices)
                merged.indices.push_back(base + at);
        } else {
            model->meshes.push_back(std::move(six));
        }
    }
    if (asOneObject)
        model->meshes.push_back(std::move(merged));
    return model;
}

std::shared_ptr<ModelData> millionTriangles()
{
    auto model = std::make_shared<ModelData>();
    model->meshes.push_back(sheet(708, 0.01f, QVector3D()));
    return model;
}

void measure(benchmark::State &state, const std::shared_ptr<ModelData> &model)
{
    viewer->showModel(model, QStringLiteral("bench.glb"));
    if (!viewer->showsModel()) {
        state.SkipWithError("the model was not shown");
        return;
    }
    showFrame();
    double plain = 0, picking = 0;
    for (auto _ : state) {
        double start = processCpuMs();
        showFrame();
        plain += processCpuMs() - start;
        start = processCpuMs();
        viewer->requestPick();
        showFrame();
        picking += processCpuMs() - start;
    }
    state.counters["cpu_ms"] = benchmark::Counter(plain, benchmark::Counter::kAvgIterations);
    state.counters["pick_cpu_ms"] = benchmark::Counter(picking, benchmark::Counter::kAvgIterations);
    state.counters["triangles"] = double(viewer->objectTriangles(0)) * viewer->objectCount();
}

void BM_ThousandObjects(benchmark::State &state)
{
    measure(state, thousandSmall(false));
}

void BM_OneObjectOfTheSameTriangles(benchmark::State &state)
{
    measure(state, thousandSmall(true));
}

void BM_OneObjectOfAMillionTriangles(benchmark::State &state)
{
    measure(state, millionTriangles());
}

BENCHMARK(BM_ThousandObjects)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_OneObjectOfTheSameTriangles)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_OneObjectOfAMillionTriangles)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    ViewerWidget widget;
    widget.setFormat(Widget::requestedFormat());
    widget.resize(800, 600);
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        return 1;
    viewer = &widget;
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

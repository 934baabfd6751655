// Reading each model on the CPU side: our loader's parse-and-expand step
// against assimp's COLLADA importer on the same bytes, without
// post-processing. Compare the two times of each model as a ratio.
#include "geometry/ColladaLoader.h"

#include <QFile>
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>

static const char *const models[] = {"Ground.dae", "House.dae", "HouseOutline.dae", "Tree.dae",
                                     "TreeOutline.dae"};

static QByteArray modelBytes(int index)
{
    QFile file(QStringLiteral(":/Assets/Models/") + models[index]);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

static void BM_ColladaLoaderExpand(benchmark::State &state)
{
    const QByteArray bytes = modelBytes(static_cast<int>(state.range(0)));
    state.SetLabel(models[state.range(0)]);
    for (auto _ : state) {
        const MeshArrays mesh = ColladaLoader::expand(bytes);
        benchmark::DoNotOptimize(mesh.vertexCount);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

static void BM_AssimpImport(benchmark::State &state)
{
    const QByteArray bytes = modelBytes(static_cast<int>(state.range(0)));
    state.SetLabel(models[state.range(0)]);
    for (auto _ : state) {
        Assimp::Importer importer;
        const aiScene *scene =
            importer.ReadFileFromMemory(bytes.constData(), bytes.size(), 0, "dae");
        benchmark::DoNotOptimize(scene);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

BENCHMARK(BM_ColladaLoaderExpand)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AssimpImport)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

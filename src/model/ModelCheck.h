#pragma once

#include "model/ModelData.h"

#include <QString>
#include <QVector3D>

// Whether a model from outside can be shown, and the box round it as its
// vertices give it: a file's data is not trusted, its own box included.
// Walks every mesh once; needs no OpenGL.
class ModelCheck
{
public:
    // Coordinates beyond this, in metres after the transforms, are refused:
    // the projection's planes multiply two such distances in floats.
    static constexpr float largestCoordinate = 1.0e9f;
    // The pick image tells objects apart by 24 bits, black being none.
    static constexpr std::size_t largestObjectCount = 0xFFFFFF;
    // What one vertex buffer of 64-byte vertices and one index buffer of
    // 32-bit indices hold, each within the 2 GiB that a buffer's size takes.
    static constexpr std::size_t largestVertexCount = 0x7FFFFFFF / 64;
    static constexpr std::size_t largestIndexCount = 0x7FFFFFFF / 4;

    explicit ModelCheck(const ModelData &model);

    bool isShowable() const { return problem.isEmpty(); }
    // Why not, in one line that does not name the file; empty when it is.
    const QString &whyNot() const { return problem; }
    // The box round every vertex at its mesh's transform.
    const QVector3D &minimum() const { return boxMinimum; }
    const QVector3D &maximum() const { return boxMaximum; }

private:
    QString meshProblem(const ModelData &model, const ModelData::Mesh &mesh) const;
    QString placementProblem(const ModelData::Mesh &mesh);

    QString problem;
    QVector3D boxMinimum;
    QVector3D boxMaximum;
};

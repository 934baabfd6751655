/*
 * Decides whether a model can be used, leaving either an empty `problem` and the box round its
 * placed vertices, or one line that says what is wrong. The constructor takes the meshes in order
 * and stops at the first problem. Within a mesh the arrays and references are checked before the
 * placement, which walks the positions in threes and relies on whole vertices. The box is
 * meaningful only while `problem` is empty.
 */
#include "model/ModelCheck.h"

#include <QCoreApplication>
#include <cmath>
#include <limits>

namespace {

bool isFinite(const QMatrix4x4 &matrix)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(matrix.constData()[i]))
            return false;
    return true;
}

bool holdsPerVertex(const std::vector<float> &values, std::size_t vertices, std::size_t each)
{
    return values.size() == vertices * each;
}

bool holdsPerVertexOrNone(const std::vector<float> &values, std::size_t vertices, std::size_t each)
{
    return values.empty() || holdsPerVertex(values, vertices, each);
}

} // namespace

ModelCheck::ModelCheck(const ModelData &model)
{
    const float inf = std::numeric_limits<float>::infinity();
    // An inside-out box, so that the first vertex sets both corners: x = 2 gives min(inf, 2) = 2
    // and max(-inf, 2) = 2.
    boxMinimum = QVector3D(inf, inf, inf);
    boxMaximum = -boxMinimum;
    if (model.meshes.empty()) {
        problem = QCoreApplication::translate("ModelCheck", "the file holds no mesh");
        return;
    }
    if (model.meshes.size() > largestObjectCount) {
        problem = QCoreApplication::translate("ModelCheck", "more than %1 objects")
                      .arg(largestObjectCount);
        return;
    }
    std::size_t vertices = 0, indices = 0;
    for (std::size_t index = 0; index < model.meshes.size() && problem.isEmpty(); ++index) {
        const ModelData::Mesh &mesh = model.meshes[index];
        problem = meshProblem(model, mesh);
        if (problem.isEmpty())
            problem = placementProblem(mesh);
        vertices += mesh.positions.size() / 3;
        indices += mesh.indices.size();
        // The totals of the meshes so far, not of this one alone: each may be small enough and
        // their sum still too large.
        if (problem.isEmpty() && (vertices > largestVertexCount || indices > largestIndexCount))
            problem =
                QCoreApplication::translate("ModelCheck", "more triangles than one buffer holds");
        if (!problem.isEmpty())
            problem = QCoreApplication::translate("ModelCheck", "object %1: %2")
                          .arg(index + 1)
                          .arg(problem);
    }
}

QString ModelCheck::meshProblem(const ModelData &model, const ModelData::Mesh &mesh) const
{
    const std::size_t vertices = mesh.positions.size() / 3;
    // Seven floats make two vertices with one left over, two floats make none; both are refused.
    if (vertices == 0 || mesh.positions.size() % 3 != 0)
        return QCoreApplication::translate("ModelCheck", "no whole vertices");
    // For 4 vertices: 12 floats in each normal array, and 8 texture coordinates and 16 colour
    // values unless those arrays are empty.
    if (!holdsPerVertex(mesh.normals, vertices, 3) ||
        !holdsPerVertex(mesh.shellNormals, vertices, 3) ||
        !holdsPerVertexOrNone(mesh.texCoords, vertices, 2) ||
        !holdsPerVertexOrNone(mesh.colors, vertices, 4))
        return QCoreApplication::translate("ModelCheck", "vertex arrays of different lengths");
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0)
        return QCoreApplication::translate("ModelCheck", "no whole triangles");
    for (const quint32 index : mesh.indices)
        if (index >= vertices)
            return QCoreApplication::translate("ModelCheck", "a triangle refers to vertex %1 of %2")
                .arg(index)
                .arg(vertices);
    // -1 means no material and passes. The size is cast to int because against an unsigned size -1
    // would turn into a huge number.
    if (mesh.material < -1 || mesh.material >= int(model.materials.size()))
        return QCoreApplication::translate("ModelCheck", "no material %1").arg(mesh.material);
    if (mesh.material >= 0) {
        const int image = model.materials[std::size_t(mesh.material)].image;
        if (image < -1 || image >= int(model.images.size()))
            return QCoreApplication::translate("ModelCheck", "no image %1").arg(image);
    }
    return QString();
}

// Every vertex where its transform puts it, finite and within reach; the box
// grows round them.
QString ModelCheck::placementProblem(const ModelData::Mesh &mesh)
{
    // Needed besides the test of the vertices: an infinite divisor from the last row could map a
    // vertex to 0, which is within reach.
    if (!isFinite(mesh.transform))
        return QCoreApplication::translate("ModelCheck", "a transform that is not finite");
    for (std::size_t at = 0; at < mesh.positions.size(); at += 3) {
        const QVector3D local(mesh.positions[at], mesh.positions[at + 1], mesh.positions[at + 2]);
        const QVector3D world = mesh.transform.map(local);
        // Written as a negation so that NaN fails too: both <= and > are false for NaN, so a plain
        // > would let it pass.
        for (int axis = 0; axis < 3; ++axis)
            if (!(std::fabs(world[axis]) <= largestCoordinate))
                return QCoreApplication::translate("ModelCheck", "a vertex beyond %1 m")
                    .arg(double(largestCoordinate));
        for (int axis = 0; axis < 3; ++axis) {
            boxMinimum[axis] = qMin(boxMinimum[axis], world[axis]);
            boxMaximum[axis] = qMax(boxMaximum[axis], world[axis]);
        }
    }
    return QString();
}

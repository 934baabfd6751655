/*
 * Builds a flat square at y = 0 from four shared corners, cut along the diagonal from near left to
 * far right, and supplies a one-colour texture for it.
 */
#include "GroundModel.h"

namespace {

const float halfSide = 15.0f;
// The texture is uniform; these are the coordinates the original floor was
// mapped with.
const float texLow = 0.1294705f;
// The two values add up to 1, so the mapped square is centred on the texture.
const float texHigh = 0.8705295f;

} // namespace

Mesh GroundModel::mesh()
{
    Mesh ground;
    const int nearLeft = ground.addPosition(QVector3D(-halfSide, 0.0f, halfSide));
    const int nearRight = ground.addPosition(QVector3D(halfSide, 0.0f, halfSide));
    const int farRight = ground.addPosition(QVector3D(halfSide, 0.0f, -halfSide));
    const int farLeft = ground.addPosition(QVector3D(-halfSide, 0.0f, -halfSide));
    const QVector3D up(0.0f, 1.0f, 0.0f);
    // Equal normals are not merged, so each triangle gets an index of its own.
    const int firstNormal = ground.addNormal(up);
    const int secondNormal = ground.addNormal(up);
    // One texture coordinate per corner, as the floor was exported.
    ground.addTriangle(
        {Mesh::Corner{nearLeft, firstNormal, ground.addTexCoord({texLow, texLow})},
         Mesh::Corner{nearRight, firstNormal, ground.addTexCoord({texHigh, texLow})},
         Mesh::Corner{farRight, firstNormal, ground.addTexCoord({texHigh, texHigh})}});
    // Both triangles run counter-clockwise seen from above, in agreement with the stored normal;
    // addTriangle() does not check this. Braced lists evaluate left to right, so the texture
    // coordinates are numbered 0 to 2, then 3 to 5.
    ground.addTriangle(
        {Mesh::Corner{nearLeft, secondNormal, ground.addTexCoord({texLow, texLow})},
         Mesh::Corner{farRight, secondNormal, ground.addTexCoord({texHigh, texHigh})},
         Mesh::Corner{farLeft, secondNormal, ground.addTexCoord({texLow, texHigh})}});
    return ground;
}

TextureAtlas GroundModel::texture()
{
    return TextureAtlas(QImage::Format_RGB888, qRgb(216, 216, 216));
}

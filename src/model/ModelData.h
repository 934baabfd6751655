#pragma once

#include <QImage>
#include <QMatrix4x4>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <QVector4D>
#include <memory>
#include <vector>

// A model read from a file, in the viewer's axes (Y up, metres), ready to
// upload: what the import process hands over and the model scene draws.
struct ModelData
{
    struct Material
    {
        // glTF's base colour factor, or the format's diffuse colour.
        QVector4D baseColor{1.0f, 1.0f, 1.0f, 1.0f};
        // Index into images, or -1 for none.
        int image = -1;
    };

    // One selectable object: one mesh of one node, in the file's order.
    struct Mesh
    {
        // The node's name, else the mesh's; empty when the file names neither.
        QString name;
        // The node's world transform, the file's axes and units already applied.
        QMatrix4x4 transform;
        // Index into materials, or -1 for the default material.
        int material = -1;
        // Per vertex: 3 floats of position, 3 of normal; 2 of texture
        // coordinates and 4 of colour, or empty where the mesh has none.
        std::vector<float> positions;
        std::vector<float> normals;
        std::vector<float> texCoords;
        std::vector<float> colors;
        // 3 per vertex: the normal averaged over every vertex at the same
        // position, which the shell extrudes along so that it has no gaps
        // where a hard edge splits the normals.
        std::vector<float> shellNormals;
        // Three vertex indices per triangle.
        std::vector<quint32> indices;
        // The box round the positions, in the mesh's own space.
        QVector3D minimum;
        QVector3D maximum;
    };

    std::vector<Mesh> meshes;
    std::vector<Material> materials;
    // Decoded, QImage::Format_RGBA8888, top row first.
    std::vector<QImage> images;
    // Problems that still let the model show (a texture not found), one line each.
    QStringList warnings;
    // The box round every mesh at its transform.
    QVector3D minimum;
    QVector3D maximum;
};

// Signals carry a model from the import to the window by pointer.
Q_DECLARE_METATYPE(std::shared_ptr<ModelData>)

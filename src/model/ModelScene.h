#pragma once

#include "model/ModelData.h"
#include "model/ModelFraming.h"
#include "model/PackedModel.h"
#include "render/SceneObjects.h"

#include <QOpenGLBuffer>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <memory>
#include <vector>

class TexturedObject;

// A model on the GPU: every object's triangles in one vertex buffer and one
// index buffer (PackedModel), a texture per image, and the built-in ground
// under it, unpickable. A frame draws a few ranges, one per material and the
// selected object's, and the pick image one, whatever the number of objects.
// Made and destroyed with the window's context current; the ModelData may
// go once it is made.
class ModelScene : public SceneObjects
{
public:
    // The model must have passed ModelCheck; the programs are the window's.
    ModelScene(const ModelData &model, const ModelFraming &framing,
               QOpenGLShaderProgram *defaultProgram, QOpenGLShaderProgram *outliningProgram);
    ~ModelScene() override;

    ModelScene(const ModelScene &) = delete;
    ModelScene &operator=(const ModelScene &) = delete;

    int objectCount() const override { return int(objects.size()); }
    void drawUnselected(const QMatrix4x4 &projView, int selected) override;
    void drawSelected(const QMatrix4x4 &projView, int selected) override;
    void drawShell(const QMatrix4x4 &projView, int selected) override;
    void drawSilhouette(const QMatrix4x4 &projView, int selected) override;
    QRect coveredPixels(const QMatrix4x4 &projView, int selected,
                        const QSize &viewport) const override;
    void drawPickColours(const QMatrix4x4 &projView) override;
    int objectOf(const PickPixel &pixel) const override;

    const PackedModel::Object &object(int index) const { return objects[std::size_t(index)]; }

private:
    struct Material
    {
        QVector4D baseColor;
        QOpenGLTexture *texture;
    };

    // The default program's uniforms and attributes that a model feeds.
    struct Locations
    {
        int position = -1;
        int normal = -1;
        int texCoord = -1;
        int color = -1;
        int objectIndex = -1;
        int mvpMatrix = -1;
        int modelMatrix = -1;
        int normalMatrix = -1;
        int lightPosition = -1;
        int material = -1;
        int baseColor = -1;
        int click = -1;
        int pickColor = -1;
        int pickObjects = -1;
        int outlinePosition = -1;
        int outlineNormal = -1;
        int outlineMvpMatrix = -1;
        int extrusion = -1;
    };

    void upload(const PackedModel &packed);
    void createTextures(const ModelData &model);
    void createGround(const ModelFraming &framing);
    void lookUpLocations();
    bool bindLit(const QMatrix4x4 &projView);
    void feedVertices();
    void drawRanges(const std::vector<PackedModel::Range> &ranges);
    void drawRange(const PackedModel::Range &range);
    void drawTriangles(const PackedModel::Range &range);
    void drawInPickMode(const QMatrix4x4 &projView, const PackedModel::Range &range,
                        bool objectColours);
    void releaseVertices();

    QOpenGLShaderProgram *defaultProgram;
    QOpenGLShaderProgram *outliningProgram;
    Locations at;
    QOpenGLBuffer vertexBuffer{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer indexBuffer{QOpenGLBuffer::IndexBuffer};
    std::vector<std::unique_ptr<QOpenGLTexture>> textures;
    // Where a material has no image: white, so that its colours stand alone.
    std::unique_ptr<QOpenGLTexture> white;
    std::vector<Material> materials;
    QVector4D defaultColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<PackedModel::Object> objects;
    std::vector<PackedModel::Range> materialRanges;
    PackedModel::Range everything;
    QVector3D light;
    float shellOffset;
    std::unique_ptr<TexturedObject> ground;
};

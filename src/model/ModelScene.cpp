/*
 * Puts a model on the GPU and draws it in the separate passes that a frame or a pick asks for. The
 * constructor looks up shader locations, uploads the packed triangles, makes the textures and lays
 * the ground; after that the draw methods only bind those buffers and choose ranges of indices.
 * The lit, silhouette and pick passes go through bindLit and the default program, the shell
 * through the outlining program. Uniforms outlive a pass, so a pass that sets a flag such as
 * uClick or uExtrusion puts it back before it ends.
 */
#include "model/ModelScene.h"

#include "geometry/ColladaLoader.h"
#include "geometry/ProjectedBox.h"
#include "geometry/TexturedObject.h"
#include "gpu/TextureUpload.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <cstdint>

namespace {

constexpr int vertexBytes = PackedModel::floatsPerVertex * int(sizeof(float));

// Describes one attribute in whichever vertex buffer is bound at the call, so the bind must come
// first. `offset` counts floats within a vertex, not bytes.
void feed(QOpenGLShaderProgram &program, int location, int offset, int floats)
{
    program.setAttributeBuffer(location, GL_FLOAT, offset * int(sizeof(float)), floats,
                               vertexBytes);
    program.enableAttributeArray(location);
}

// Images store their top row first; texture coordinate t = 0 means the
// bottom. Larger than the driver takes, an image is scaled down to fit.
std::unique_ptr<QOpenGLTexture> textureOf(const QImage &image, int largest)
{
    // createTextures puts the white texture wherever this gives nullptr.
    if (image.isNull())
        return nullptr;
    QImage fitting = image;
    // The longer side is brought down to the limit and the other follows: with a limit of 4096,
    // 8192 by 2048 becomes 4096 by 1024.
    if (image.width() > largest || image.height() > largest)
        fitting = image.scaled(largest, largest, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto texture = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target2D);
    TextureUpload::setImage(*texture, fitting.mirrored(false, true));
    texture->setMinificationFilter(QOpenGLTexture::Linear);
    texture->setMagnificationFilter(QOpenGLTexture::Linear);
    // Models repeat their textures beyond 0 to 1, as glTF does by default.
    texture->setWrapMode(QOpenGLTexture::Repeat);
    return texture;
}

} // namespace

ModelScene::ModelScene(const ModelData &model, const ModelFraming &framing,
                       QOpenGLShaderProgram *defaultProgram, QOpenGLShaderProgram *outliningProgram)
    : defaultProgram(defaultProgram), outliningProgram(outliningProgram),
      light(framing.lightPosition()), shellOffset(framing.shellOffset())
{
    lookUpLocations();
    {
        // The block ends the packed copy's life once it is uploaded, so that it does not take up
        // memory while the textures are made. What the draws need of it is copied out first.
        const PackedModel packed(model);
        upload(packed);
        objects = packed.objects();
        materialRanges = packed.materialRanges();
        // The whole index buffer as one range, for the pick image; -1 is the default material.
        everything = {0, quint32(packed.indices().size()), -1};
    }
    createTextures(model);
    createGround(framing);
}

// The textures go after this body, as members, so the context must stay current until the
// destructor has wholly returned.
ModelScene::~ModelScene()
{
    vertexBuffer.destroy();
    indexBuffer.destroy();
}

// Asked for once, as a lookup by name is too slow for each draw. Linking either program again
// could move the locations and leave these stale. The two programs number their attributes
// separately, hence the outline's own position and normal.
void ModelScene::lookUpLocations()
{
    QOpenGLShaderProgram &lit = *defaultProgram;
    at.position = lit.attributeLocation("aPosition");
    at.normal = lit.attributeLocation("aNormal");
    at.texCoord = lit.attributeLocation("aTexCoord");
    at.color = lit.attributeLocation("aColor");
    at.objectIndex = lit.attributeLocation("aObjectIndex");
    at.mvpMatrix = lit.uniformLocation("uMvpMatrix");
    at.modelMatrix = lit.uniformLocation("uModelMatrix");
    at.normalMatrix = lit.uniformLocation("uNormalMatrix");
    at.lightPosition = lit.uniformLocation("uLightPosition");
    at.material = lit.uniformLocation("uMaterial");
    at.baseColor = lit.uniformLocation("uBaseColor");
    at.click = lit.uniformLocation("uClick");
    at.pickColor = lit.uniformLocation("uPickColor");
    at.pickObjects = lit.uniformLocation("uPickObjects");
    QOpenGLShaderProgram &flat = *outliningProgram;
    at.outlinePosition = flat.attributeLocation("aPosition");
    at.outlineNormal = flat.attributeLocation("aNormal");
    at.outlineMvpMatrix = flat.uniformLocation("uMvpMatrix");
    at.extrusion = flat.uniformLocation("uExtrusion");
}

// The sizes go to Qt as int, so each array must stay below 2^31 bytes.
void ModelScene::upload(const PackedModel &packed)
{
    vertexBuffer.create();
    vertexBuffer.bind();
    vertexBuffer.allocate(packed.vertices().data(), int(packed.vertices().size() * sizeof(float)));
    indexBuffer.create();
    indexBuffer.bind();
    indexBuffer.allocate(packed.indices().data(), int(packed.indices().size() * sizeof(quint32)));
}

// Builds `materials` one place behind the model's own numbering, with the default material at 0.
// Its entries hold plain pointers into `textures` and `white`, which own the textures and must
// live as long.
void ModelScene::createTextures(const ModelData &model)
{
    GLint largest = 0;
    QOpenGLContext::currentContext()->functions()->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // An image that gives no texture still takes its place, so that a material's image number
    // remains a valid index here.
    for (const QImage &image : model.images)
        textures.push_back(textureOf(image, largest));
    QImage whitePixel(1, 1, QImage::Format_RGBA8888);
    whitePixel.fill(Qt::white);
    white = textureOf(whitePixel, largest);
    // The default material (-1) comes first.
    materials.push_back({defaultColor, white.get()});
    for (const ModelData::Material &material : model.materials) {
        QOpenGLTexture *texture =
            material.image >= 0 ? textures[std::size_t(material.image)].get() : nullptr;
        materials.push_back({material.baseColor, texture ? texture : white.get()});
    }
}

// Stretches the built-in ground mesh to the side the framing asks for. Its width along x stands
// for both sides: a mesh 10 wide and a ground of 40 give a scale of 4 on x and z, with the height
// left alone.
void ModelScene::createGround(const ModelFraming &framing)
{
    const MeshData mesh = ColladaLoader().load(":/Assets/Models/Ground.dae");
    const float side = mesh.maximum.x() - mesh.minimum.x();
    // A mesh without width, as an empty one would be, keeps its size instead of dividing by zero.
    const float scale = side > 0.0f ? framing.groundSide() / side : 1.0f;
    ground = std::make_unique<TexturedObject>(defaultProgram, mesh, ":/Assets/Models/Ground.png");
    ground->position = framing.groundCentre();
    ground->scale = QVector3D(scale, 1.0f, scale);
    ground->lightPosition = light;
}

// The vertices are in world space already.
bool ModelScene::bindLit(const QMatrix4x4 &projView)
{
    QOpenGLShaderProgram &program = *defaultProgram;
    // On false no array has been enabled, so callers return without releaseVertices.
    if (!program.bind())
        return false;
    // With an identity model matrix, the projection and view alone make up the whole transform.
    program.setUniformValue(at.mvpMatrix, projView);
    program.setUniformValue(at.modelMatrix, QMatrix4x4());
    program.setUniformValue(at.normalMatrix, QMatrix4x4());
    program.setUniformValue(at.lightPosition, light);
    program.setUniformValue(at.material, true);
    feedVertices();
    return true;
}

// Run for every pass, because other objects drawn in between may have pointed the same attributes
// at their own buffers.
void ModelScene::feedVertices()
{
    QOpenGLShaderProgram &program = *defaultProgram;
    vertexBuffer.bind();
    feed(program, at.position, PackedModel::positionOffset, 3);
    feed(program, at.normal, PackedModel::normalOffset, 3);
    feed(program, at.texCoord, PackedModel::texCoordOffset, 2);
    feed(program, at.color, PackedModel::colorOffset, 4);
    feed(program, at.objectIndex, PackedModel::objectOffset, 1);
    indexBuffer.bind();
}

// The colour and object arrays are a model's alone: the objects drawn after
// it read their constant values.
void ModelScene::releaseVertices()
{
    defaultProgram->disableAttributeArray(at.color);
    defaultProgram->disableAttributeArray(at.objectIndex);
}

void ModelScene::drawRanges(const std::vector<PackedModel::Range> &ranges)
{
    for (const PackedModel::Range &range : ranges)
        drawRange(range);
}

void ModelScene::drawRange(const PackedModel::Range &range)
{
    // The shift by one lets -1 find the default material: material 2 is entry 3, and -1 is entry
    // 0.
    const Material &material = materials[std::size_t(range.material + 1)];
    defaultProgram->setUniformValue(at.baseColor, material.baseColor);
    material.texture->bind();
    drawTriangles(range);
}

// The range's triangles from the bound index buffer.
void ModelScene::drawTriangles(const PackedModel::Range &range)
{
    // With an index buffer bound, the last argument is a byte offset, not an address: a range
    // whose first index is 300 starts at byte 1200.
    glDrawElements(GL_TRIANGLES, GLsizei(range.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void *>(std::uintptr_t(range.first) * sizeof(quint32)));
}

// `selected` must be a valid object number here and in the passes below, since object() does not
// check it. The ground draws with the same program, so bindLit comes after it to set the model's
// own matrices.
void ModelScene::drawUnselected(const QMatrix4x4 &projView, int selected)
{
    ground->draw(projView);
    if (!bindLit(projView))
        return;
    drawRanges(PackedModel::rangesWithout(materialRanges, object(selected).indices));
    releaseVertices();
}

// Draws the one range that drawUnselected leaves out, so a caller can set other GL state for it in
// between.
void ModelScene::drawSelected(const QMatrix4x4 &projView, int selected)
{
    if (!bindLit(projView))
        return;
    drawRange(object(selected).indices);
    releaseVertices();
}

// The object grown along its shell normals, which every vertex at one place
// shares, so that the shell closes over hard edges.
void ModelScene::drawShell(const QMatrix4x4 &projView, int selected)
{
    QOpenGLShaderProgram &program = *outliningProgram;
    if (!program.bind())
        return;
    program.setUniformValue(at.outlineMvpMatrix, projView);
    program.setUniformValue(at.extrusion, shellOffset);
    vertexBuffer.bind();
    feed(program, at.outlinePosition, PackedModel::positionOffset, 3);
    feed(program, at.outlineNormal, PackedModel::shellNormalOffset, 3);
    indexBuffer.bind();
    drawTriangles(object(selected).indices);
    // The built-in shells are shells already.
    program.setUniformValue(at.extrusion, 0.0f);
}

// The object in flat white, through the pick mode with object colours off.
void ModelScene::drawSilhouette(const QMatrix4x4 &projView, int selected)
{
    drawInPickMode(projView, object(selected).indices, false);
}

// Works from the object's box, not its triangles, so the cost does not grow with the mesh and the
// area may be larger than what the object really covers.
QRect ModelScene::coveredPixels(const QMatrix4x4 &projView, int selected,
                                const QSize &viewport) const
{
    const PackedModel::Object &chosen = object(selected);
    return ProjectedBox::coveredPixels(projView, chosen.minimum, chosen.maximum, viewport);
}

// One draw serves every object, as each vertex carries its object's number. The ground is left
// out, which is what makes it unpickable.
void ModelScene::drawPickColours(const QMatrix4x4 &projView)
{
    drawInPickMode(projView, everything, true);
}

int ModelScene::objectOf(const PickPixel &pixel) const
{
    // Red is the high byte, and numbers start at 1 so that 0 can mean no object: the pixel (0, 1,
    // 4) is number 260, object 259. A number past the last object gives -1 too.
    const int number = (pixel[0] << 16) | (pixel[1] << 8) | pixel[2];
    return number >= 1 && number <= objectCount() ? number - 1 : -1;
}

// Flat colours at alpha 1, which blending keeps exact: each object its own
// number's, or white.
void ModelScene::drawInPickMode(const QMatrix4x4 &projView, const PackedModel::Range &range,
                                bool objectColours)
{
    if (!bindLit(projView))
        return;
    QOpenGLShaderProgram &program = *defaultProgram;
    program.setUniformValue(at.click, true);
    program.setUniformValue(at.pickObjects, objectColours);
    program.setUniformValue(at.pickColor, QVector3D(1.0f, 1.0f, 1.0f));
    // The range's own material is replaced by the default one, so neither its texture nor its
    // colour is bound.
    drawRange({range.first, range.count, -1});
    // The lit passes use this program and bindLit does not set these flags, so left on they would
    // carry over into the next frame's drawing.
    program.setUniformValue(at.click, false);
    program.setUniformValue(at.pickObjects, false);
    releaseVertices();
}

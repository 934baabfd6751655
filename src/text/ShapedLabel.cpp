/*
 * Turns one line of text into textured quads and draws them, putting off the work until it is
 * needed. The setters only record a value and mark what it makes stale: a new text drops the
 * shaping and the quads, a new position, scale or caret the quads alone. draw() rebuilds the quads
 * when they are stale or the atlas's generation has changed, then draws them page by page. Width
 * and caret queries shape the text on demand but build no quads.
 */
#include "text/ShapedLabel.h"

#include "gpu/VertexAttribute.h"
#include "text/GlyphFieldRenderer.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <algorithm>

namespace {

// The font program's attributes, where BitmapFont::bindAttributeLocations()
// puts them.
constexpr int aPositionLocation = 0;
constexpr int aTexCoordLocation = 1;

// Drawn without an index buffer, so the two corners the triangles share are stored twice.
constexpr int verticesPerQuad = 6;

} // namespace

// One glyph's quad in the world and in its page.
struct ShapedLabel::Quad
{
    int page;
    float left, top, right, bottom, z;
    QRectF texCoords;
};

void ShapedLabel::appendQuad(const Quad &quad, std::vector<float> &positions,
                             std::vector<float> &texCoords)
{
    const float u0 = float(quad.texCoords.left()), u1 = float(quad.texCoords.right());
    const float v0 = float(quad.texCoords.top()), v1 = float(quad.texCoords.bottom());
    // Two triangles, counter-clockwise seen from +Z; the field's top row
    // lies at v0.
    const float corners[verticesPerQuad][4] = {
        {quad.left, quad.top, u0, v0},     {quad.left, quad.bottom, u0, v1},
        {quad.right, quad.bottom, u1, v1}, {quad.left, quad.top, u0, v0},
        {quad.right, quad.bottom, u1, v1}, {quad.right, quad.top, u1, v0}};
    for (const auto &corner : corners) {
        positions.insert(positions.end(), {corner[0], corner[1], quad.z});
        texCoords.insert(texCoords.end(), {corner[2], corner[3]});
    }
}

namespace {

void fillBuffer(QOpenGLBuffer &buffer, const std::vector<float> &values)
{
    // Created on the first fill, when draw() has the context current, and again after release().
    if (!buffer.isCreated())
        buffer.create();
    buffer.bind();
    // Replaces the whole store, so a shorter text leaves no old vertices behind.
    buffer.allocate(values.data(), int(values.size() * sizeof(float)));
}

} // namespace

ShapedLabel::ShapedLabel(QOpenGLShaderProgram *program, TextShaper *shaper, GlyphAtlas *atlas)
    : program(program), shaper(shaper), atlas(atlas), positionBuffer(QOpenGLBuffer::VertexBuffer),
      texCoordBuffer(QOpenGLBuffer::VertexBuffer)
{
    positionBuffer.setUsagePattern(QOpenGLBuffer::DynamicDraw);
    texCoordBuffer.setUsagePattern(QOpenGLBuffer::DynamicDraw);
}

// The buffers are the owner's to release with its context current.
ShapedLabel::~ShapedLabel() = default;

void ShapedLabel::setText(const QString &text)
{
    if (text == shownText)
        return;
    shownText = text;
    shaped = false;
    quadsBuilt = false;
}

void ShapedLabel::setPosition(const QVector3D &position)
{
    if (position == this->position)
        return;
    this->position = position;
    quadsBuilt = false;
}

void ShapedLabel::setScale(float scale)
{
    if (scale == this->scale)
        return;
    this->scale = scale;
    quadsBuilt = false;
}

void ShapedLabel::setCaret(int index)
{
    if (index == caret)
        return;
    caret = index;
    quadsBuilt = false;
}

float ShapedLabel::width() const
{
    return line().advance * emSize * scale;
}

// Const queries may come before the first draw, so the shaping is a mutable cache filled here;
// setText() alone makes it stale.
const ShapedLine &ShapedLabel::line() const
{
    if (!shaped)
        layOut();
    return shapedLine;
}

void ShapedLabel::layOut() const
{
    shapedLine = shaper->shape(shownText);
    shaped = true;
}

// Uses the same unit and baseline as buildQuads(), so the ends agree with the caret drawn.
// baselineDepth is already in world units and takes only the scale: at scale 2 the baseline lies
// 1.24 below the position.
std::pair<QVector3D, QVector3D> ShapedLabel::caretEnds() const
{
    if (caret < 0)
        return {position, position};
    const float unit = emSize * scale;
    const float x = position.x() + line().caretX(caret) * unit;
    const float baseline = position.y() - baselineDepth * scale;
    return {QVector3D(x, baseline + GlyphFieldRenderer::caretTop * unit, position.z()),
            QVector3D(x, baseline + GlyphFieldRenderer::caretBottom * unit, position.z())};
}

void ShapedLabel::buildQuads()
{
    const ShapedLine &laidOut = line();
    // The pages this layout draws from are not emptied while it asks.
    atlas->beginUse();
    const float unit = emSize * scale;
    const float baseline = position.y() - baselineDepth * scale;
    std::vector<Quad> quads;
    const auto addQuad = [&](const GlyphAtlas::Entry &entry, float x, float y) {
        // A glyph without ink, a space, has no page.
        if (entry.page < 0)
            return;
        // Em offsets become world units: with the label at x = 1, scale 1, a pen at 0.5 and an
        // entry left of 0.1, the edge is 1 + 0.6 * 0.58 = 1.348.
        const float left = position.x() + (x + entry.left) * unit;
        const float top = baseline + (y + entry.top) * unit;
        quads.push_back(Quad{entry.page, left, top, left + entry.width * unit,
                             top - entry.height * unit, position.z(), entry.texCoords});
    };
    for (const ShapedGlyph &glyph : laidOut.glyphs) {
        // The entry is copied into a quad before the next atlas lookup, so the reference is never
        // held across one.
        const GlyphAtlas::Entry &entry = glyph.face
                                             ? atlas->glyph(*glyph.face, glyph.glyph)
                                             : atlas->special(GlyphAtlas::Special::Placeholder);
        addQuad(entry, glyph.x, glyph.y);
    }
    if (caret >= 0)
        addQuad(atlas->special(GlyphAtlas::Special::Caret), laidOut.caretX(caret), 0.0f);
    uploadQuads(quads);
    quadsBuilt = true;
    // Read after the lookups, so that a change they caused doesn't make the next draw() rebuild
    // again.
    quadsGeneration = atlas->generation();
}

// One draw per page: the quads of a page lie together in the buffers.
void ShapedLabel::uploadQuads(std::vector<Quad> &quads)
{
    // Pages must be contiguous for the ranges below; stability keeps the glyphs of a page in
    // visual order, with the caret after them.
    std::stable_sort(quads.begin(), quads.end(),
                     [](const Quad &a, const Quad &b) { return a.page < b.page; });
    std::vector<float> positions;
    std::vector<float> texCoords;
    positions.reserve(quads.size() * verticesPerQuad * 3);
    texCoords.reserve(quads.size() * verticesPerQuad * 2);
    ranges.clear();
    for (const Quad &quad : quads) {
        // Opened before the quad is appended, so the vertices so far give its start. Quads on
        // pages 0, 0 and 1 give the ranges (first 0, count 12) and (first 12, count 6).
        if (ranges.empty() || ranges.back().page != quad.page)
            ranges.push_back(PageRange{quad.page, int(positions.size() / 3), 0});
        ranges.back().count += verticesPerQuad;
        appendQuad(quad, positions, texCoords);
    }
    fillBuffer(positionBuffer, positions);
    fillBuffer(texCoordBuffer, texCoords);
}

void ShapedLabel::draw(const QMatrix4x4 &projViewMatrix)
{
    // Comes before the caret is considered, so an empty text shows no caret either.
    if (shownText.isEmpty())
        return;
    if (!quadsBuilt || atlas->generation() != quadsGeneration)
        buildQuads();
    // A text of inkless glyphs, such as spaces, has no quads unless a caret is set.
    if (ranges.empty())
        return;
    program->bind();
    // The quads are in world space already.
    program->setUniformValue("uMvpMatrix", projViewMatrix);
    VertexAttribute::setBuffer(*program, aPositionLocation, positionBuffer, 3);
    VertexAttribute::setBuffer(*program, aTexCoordLocation, texCoordBuffer, 2);
    QOpenGLFunctions *f = QOpenGLContext::currentContext()->functions();
    for (const PageRange &range : ranges) {
        atlas->bindPage(range.page);
        f->glDrawArrays(GL_TRIANGLES, range.first, range.count);
    }
}

// The shaping is kept, since it doesn't depend on the buffers; a later draw() rebuilds only the
// quads.
void ShapedLabel::release()
{
    positionBuffer.destroy();
    texCoordBuffer.destroy();
    ranges.clear();
    quadsBuilt = false;
}

#pragma once

#include "text/GlyphAtlas.h"
#include "text/ShapedLine.h"
#include "text/TextShaper.h"

#include <QMatrix4x4>
#include <QOpenGLBuffer>
#include <QOpenGLShaderProgram>
#include <QString>
#include <QVector3D>
#include <utility>
#include <vector>

// A line of any text in the scene, shaped and drawn from the run-time glyph
// fields with the baked labels' font program: as large as the Latin
// greeting, hanging from its position (the line's top left) in the plane
// z = position.z, facing +Z. The text is laid out again, and the quads
// rebuilt, only when it, the caret or the atlas's generation changes.
class ShapedLabel
{
public:
    // World units per em at scale 1: the baked Latin font's 58 px at 100 px
    // per unit; its baseline lies 62 px below its top.
    static constexpr float emSize = 0.58f;
    static constexpr float baselineDepth = 0.62f;

    // The shaper, the atlas and the program outlive the label.
    ShapedLabel(QOpenGLShaderProgram *program, TextShaper *shaper, GlyphAtlas *atlas);
    ~ShapedLabel();

    ShapedLabel(const ShapedLabel &) = delete;
    ShapedLabel &operator=(const ShapedLabel &) = delete;

    void setText(const QString &text);
    const QString &text() const { return shownText; }
    void setPosition(const QVector3D &position);
    // World units per em are emSize times this; 1 at the start.
    void setScale(float scale);
    // A caret before the character at `index` of the sanitized text; -1 for none.
    void setCaret(int index);
    // Needs the context current; draws nothing for an empty text.
    void draw(const QMatrix4x4 &projViewMatrix);
    // The line's width in world units.
    float width() const;
    const ShapedLine &line() const;
    // The caret's top and bottom ends in world units; both at the position
    // where no caret is shown.
    std::pair<QVector3D, QVector3D> caretEnds() const;
    // Deletes the buffers; the owner's context must be current.
    void release();

private:
    friend struct ShapedLabelProbe;
    struct Quad;

    void layOut() const;
    void buildQuads();
    void uploadQuads(std::vector<Quad> &quads);
    static void appendQuad(const Quad &quad, std::vector<float> &positions,
                           std::vector<float> &texCoords);

    QOpenGLShaderProgram *program;
    TextShaper *shaper;
    GlyphAtlas *atlas;
    QString shownText;
    QVector3D position;
    float scale = 1.0f;
    int caret = -1;
    mutable bool shaped = false;
    mutable ShapedLine shapedLine;
    bool quadsBuilt = false;
    quint64 quadsGeneration = 0;
    QOpenGLBuffer positionBuffer;
    QOpenGLBuffer texCoordBuffer;
    // One range of vertices per atlas page.
    struct PageRange
    {
        int page;
        int first;
        int count;
    };
    std::vector<PageRange> ranges;
};

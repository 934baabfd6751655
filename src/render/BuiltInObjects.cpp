/*
 * Draws the two-object scene in the passes its base class asks for, using parts it only points to.
 * Normal passes call the parts' own draw(), while the silhouette and pick passes go through
 * drawInPickColour, which switches the shared program to one flat colour and back. objectOf reads
 * those pick colours back into indices.
 */
#include "render/BuiltInObjects.h"

#include "geometry/OutlineObject.h"
#include "geometry/TexturedObject.h"

BuiltInObjects::BuiltInObjects(const Parts &parts)
    : parts(parts), pickColorLocation(parts.defaultProgram->uniformLocation("uPickColor")),
      clickLocation(parts.defaultProgram->uniformLocation("uClick"))
{
}

TexturedObject *BuiltInObjects::object(int index) const
{
    return index == 0 ? parts.house : parts.tree;
}

void BuiltInObjects::drawUnselected(const QMatrix4x4 &projView, int selected)
{
    parts.ground->draw(projView);
    // Of two objects, 1 - selected is the other one, so `selected` must be 0 or 1 here.
    object(1 - selected)->draw(projView);
}

void BuiltInObjects::drawSelected(const QMatrix4x4 &projView, int selected)
{
    object(selected)->draw(projView);
}

void BuiltInObjects::drawShell(const QMatrix4x4 &projView, int selected)
{
    (selected == 0 ? parts.houseOutline : parts.treeOutline)->draw(projView);
}

void BuiltInObjects::drawSilhouette(const QMatrix4x4 &projView, int selected)
{
    drawInPickColour(object(selected), projView, QVector3D(1.0f, 1.0f, 1.0f));
}

QRect BuiltInObjects::coveredPixels(const QMatrix4x4 &projView, int selected,
                                    const QSize &viewport) const
{
    return object(selected)->coveredPixels(projView, viewport);
}

void BuiltInObjects::drawPickColours(const QMatrix4x4 &projView)
{
    drawInPickColour(parts.house, projView, QVector3D(1.0f, 0.0f, 0.0f));
    drawInPickColour(parts.tree, projView, QVector3D(0.0f, 1.0f, 0.0f));
}

int BuiltInObjects::objectOf(const PickPixel &pixel) const
{
    // Matches drawPickColours: a colour part of 1.0 is stored as 255, so full red is 0, full green
    // 1, and anything else no object.
    if (pixel[0] == 255)
        return 0;
    return pixel[1] == 255 ? 1 : -1;
}

// The object in one flat colour at alpha 1, which blending keeps exact.
void BuiltInObjects::drawInPickColour(TexturedObject *object, const QMatrix4x4 &projView,
                                      const QVector3D &colour)
{
    QOpenGLShaderProgram &program = *parts.defaultProgram;
    // Uniforms are set on the bound program, so it must be bound first.
    program.bind();
    program.setUniformValue(clickLocation, 1);
    program.setUniformValue(pickColorLocation, colour);
    object->draw(projView);
    // Bound again, as draw() may leave another program or none bound. Were uClick left at 1, later
    // normal drawing would stay in the flat colour.
    program.bind();
    program.setUniformValue(clickLocation, 0);
}

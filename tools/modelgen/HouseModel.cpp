#include "HouseModel.h"

#include <cmath>

namespace {

const QRgb trimGrey = qRgb(92, 92, 92);
const QRgb wallGreen = qRgb(163, 204, 148);
const QRgb roofRed = qRgb(165, 42, 42);
const QRgb windowYellow = qRgb(255, 255, 0);

const float halfWall = 1.0f;
const float wallHeight = 2.0f;
const float pitch = 1.25f; // rise of the roof per unit run
const float gableTop = wallHeight + pitch * halfWall;
const float eaveReach = 1.25f; // from the ridge to the eaves, across z
const float roofThickness = 0.1f;
const float roofHalfLength = 1.25f; // along the ridge, in x
const float chimneyTop = 3.78f;

} // namespace

HouseModel::HouseModel() : atlas(QImage::Format_RGBA8888, trimGrey)
{
    for (QRgb color : {trimGrey, wallGreen, roofRed, windowYellow})
        atlas.fill(regionOf(color), color);
    addWalls();
    addRoof();
    addChimney();
    addDoor();
    addWindows();
}

Mesh HouseModel::mesh() const
{
    Mesh house;
    for (const Part &part : parts)
        part.prism.addTo(house, atlas.texCoordOf(regionOf(part.color)));
    return house;
}

Mesh HouseModel::outlineMesh(float margin) const
{
    // The outline is drawn in one flat colour; any region will do.
    Mesh outline;
    for (Group group : {Group::Body, Group::Roof, Group::Chimney}) {
        QVector<Prism> members;
        for (const Part &part : parts)
            if (part.group == group)
                members.append(part.prism);
        Prism::hullOf(members).inflated(margin).addTo(outline,
                                                      atlas.texCoordOf(regionOf(trimGrey)));
    }
    return outline;
}

// The walls end at the eaves; the gable triangles above belong with the roof,
// whose hull covers them.
void HouseModel::addWalls()
{
    add(Prism::box({-halfWall, 0.0f, -halfWall}, {halfWall, wallHeight, halfWall}), wallGreen,
        Group::Body);
    add(Prism(
            {QPointF(-halfWall, wallHeight), QPointF(halfWall, wallHeight), QPointF(0.0, gableTop)},
            -halfWall, halfWall),
        wallGreen, Group::Roof);
    const float plinth = halfWall + 0.03f;
    add(Prism::box({-plinth, 0.0f, -plinth}, {plinth, 0.12f, plinth}), trimGrey, Group::Body);
}

// Two slabs whose undersides lie on the gable's slopes and meet under the
// ridge, and a grey beam along the ridge.
void HouseModel::addRoof()
{
    const float rise = roofThickness * std::sqrt(1.0f + pitch * pitch);
    const float eaveHeight = gableTop - pitch * eaveReach;
    for (float side : {-1.0f, 1.0f}) {
        add(Prism({QPointF(0.0, gableTop), QPointF(side * eaveReach, eaveHeight),
                   QPointF(side * eaveReach, eaveHeight + rise), QPointF(0.0, gableTop + rise)},
                  -roofHalfLength, roofHalfLength),
            roofRed, Group::Roof);
    }
    const float beam = 0.07f;
    add(Prism::box({-roofHalfLength - 0.02f, gableTop - 0.02f, -beam},
                   {roofHalfLength + 0.02f, gableTop + rise + 0.05f, beam}),
        trimGrey, Group::Roof);
}

// On the back slope near the right gable; it starts inside the walls.
void HouseModel::addChimney()
{
    add(Prism::box({0.4f, 2.2f, -0.75f}, {0.75f, chimneyTop - 0.12f, -0.4f}), trimGrey,
        Group::Chimney);
    add(Prism::box({0.36f, chimneyTop - 0.16f, -0.79f}, {0.79f, chimneyTop, -0.36f}), trimGrey,
        Group::Chimney);
}

void HouseModel::addDoor()
{
    addFacadeBox(Facade::Front, 0.0f, 0.71f, 0.46f, 1.18f, 0.02f, trimGrey, Group::Body);
    addFacadeBox(Facade::Front, 0.14f, 0.7f, 0.05f, 0.05f, 0.045f, windowYellow, Group::Body);
}

void HouseModel::addWindows()
{
    for (float across : {-0.6f, 0.6f}) {
        addWindow(Facade::Front, across, 1.0f, 0.5f, true);
        addWindow(Facade::Back, across, 1.0f, 0.5f, true);
    }
    for (Facade facade : {Facade::Left, Facade::Right}) {
        addWindow(facade, 0.0f, 1.0f, 0.5f, true);
        addWindow(facade, 0.0f, 2.45f, 0.34f, false);
    }
}

// A grey frame, the yellow pane a little in front of it and, on the large
// windows, a grey cross in front of the pane. Attic windows sit in the gable
// and go with the roof.
void HouseModel::addWindow(Facade facade, float across, float height, float side, bool mullions)
{
    const Group group = height > wallHeight ? Group::Roof : Group::Body;
    const float pane = side - 0.1f;
    addFacadeBox(facade, across, height, side, side, 0.02f, trimGrey, group);
    addFacadeBox(facade, across, height, pane, pane, 0.03f, windowYellow, group);
    if (!mullions)
        return;
    // The bars stand out by different amounts so their crossing cannot flicker.
    addFacadeBox(facade, across, height, 0.04f, pane, 0.04f, trimGrey, group);
    addFacadeBox(facade, across, height, pane, 0.04f, 0.035f, trimGrey, group);
}

void HouseModel::addFacadeBox(Facade facade, float across, float height, float width, float tall,
                              float proud, QRgb color, Group group)
{
    const float sunk = 0.01f;
    const float inner = halfWall - sunk;
    const float outer = halfWall + proud;
    const float u0 = across - width / 2.0f;
    const float u1 = across + width / 2.0f;
    const float y0 = height - tall / 2.0f;
    const float y1 = height + tall / 2.0f;
    switch (facade) {
    case Facade::Front:
        add(Prism::box({u0, y0, inner}, {u1, y1, outer}), color, group);
        break;
    case Facade::Back:
        add(Prism::box({u0, y0, -outer}, {u1, y1, -inner}), color, group);
        break;
    case Facade::Right:
        add(Prism::box({inner, y0, u0}, {outer, y1, u1}), color, group);
        break;
    case Facade::Left:
        add(Prism::box({-outer, y0, u0}, {-inner, y1, u1}), color, group);
        break;
    }
}

void HouseModel::add(const Prism &prism, QRgb color, Group group)
{
    parts.append(Part{prism, color, group});
}

// One quarter of the texture per colour.
QRect HouseModel::regionOf(QRgb color) const
{
    const int half = TextureAtlas::size / 2;
    if (color == trimGrey)
        return QRect(0, 0, half, half);
    if (color == wallGreen)
        return QRect(half, 0, half, half);
    if (color == roofRed)
        return QRect(0, half, half, half);
    return QRect(half, half, half, half);
}

#pragma once

#include "Mesh.h"
#include "RevolvedSolid.h"
#include "TextureAtlas.h"

#include <QVector>

// A spruce: four stacked cones of branches, widest at the bottom, on a short
// trunk. Each is a closed smooth solid, so the outline is the same mesh with
// every position moved out along its normal.
class SpruceModel
{
public:
    SpruceModel();

    Mesh mesh() const;
    Mesh outlineMesh(float growth) const;
    const TextureAtlas &texture() const { return atlas; }

private:
    Mesh build(float growth) const;

    TextureAtlas atlas;
    QRect barkRegion;
    QRect needleRegion;
    RevolvedSolid trunk;
    QVector<RevolvedSolid> tiers;
};

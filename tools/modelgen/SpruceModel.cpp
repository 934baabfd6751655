#include "SpruceModel.h"

#include <QtMath>

namespace {

const QRgb needleGreen = qRgb(0, 254, 0);
const QRgb barkBrown = qRgb(164, 41, 41);
const int segments = 16;

// Every edge of the profile is cut by a short chamfer: moving a position
// along an averaged normal narrows the outline at a sharp edge, and the
// chamfer halves the turn each normal has to average over.
RevolvedSolid makeTrunk()
{
    const float top = 0.7f;
    return RevolvedSolid({{0.0f, top},
                          {0.085f, top},
                          {0.1f, top - 0.015f},
                          {0.14f, 0.02f},
                          {0.12f, 0.0f},
                          {0.0f, 0.0f}},
                         segments, 0.0f);
}

// A cone of branches from base to apex. The rim is notched into tips and the
// underside rises towards the trunk like drooping boughs; the small ring just
// below the apex keeps the outline as wide there as along the sides.
RevolvedSolid makeTier(float base, float apex, float radius, float turn)
{
    const float height = apex - base;
    const float tips = 0.2f;
    return RevolvedSolid({{0.0f, apex},
                          {0.04f * radius, apex - 0.04f * height},
                          {0.3f * radius, apex - 0.3f * height},
                          {0.65f * radius, apex - 0.65f * height, 0.06f},
                          {radius, base + 0.04f, tips},
                          {radius - 0.025f, base, tips},
                          {0.55f * radius, base + 0.1f},
                          {0.0f, base + 0.14f}},
                         segments, turn);
}

} // namespace

SpruceModel::SpruceModel()
    : atlas(QImage::Format_RGB888, needleGreen),
      barkRegion(TextureAtlas::size / 2, TextureAtlas::size / 2, TextureAtlas::size / 2,
                 TextureAtlas::size / 2),
      needleRegion(0, 0, TextureAtlas::size / 2, TextureAtlas::size / 2), trunk(makeTrunk())
{
    atlas.fill(barkRegion, barkBrown);
    // Alternate tiers are turned half a segment so that their tips interleave.
    const float halfSegment = float(M_PI) / segments;
    tiers = {makeTier(0.42f, 1.5f, 0.935f, 0.0f), makeTier(0.9f, 1.98f, 0.76f, halfSegment),
             makeTier(1.38f, 2.43f, 0.58f, 0.0f), makeTier(1.84f, 2.86f, 0.4f, halfSegment)};
}

Mesh SpruceModel::mesh() const
{
    return build(0.0f);
}

Mesh SpruceModel::outlineMesh(float growth) const
{
    return build(growth);
}

Mesh SpruceModel::build(float growth) const
{
    Mesh spruce;
    trunk.addTo(spruce, atlas.texCoordOf(barkRegion), growth);
    for (const RevolvedSolid &tier : tiers)
        tier.addTo(spruce, atlas.texCoordOf(needleRegion), growth);
    return spruce;
}

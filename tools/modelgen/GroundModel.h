#pragma once

#include "Mesh.h"
#include "TextureAtlas.h"

// The 30 x 30 floor: two triangles facing up, one uniform grey texture.
class GroundModel
{
public:
    static Mesh mesh();
    static TextureAtlas texture();
};

#version 330

// What the flood found, as the band (uShow 0), as the distance in grey (1) or
// as the mask it started from (2). The flood's targets reach beyond the
// window by uOffset pixels on every side. Outside the region the flood
// worked on there is neither mask nor silhouette.
uniform sampler2D uMask;
uniform vec2 uOffset;
uniform vec2 uRegionStart;
uniform vec2 uRegionEnd;
uniform isampler2D uNearest;
uniform float uWidth;
uniform float uGreyDistance;
uniform vec3 uColor;
uniform int uShow;

out vec4 fragColor;

const int showBand = 0;
const int showDistance = 1;

// Distance from this pixel's centre to the nearest silhouette pixel's centre;
// very far where the flood found none within its reach.
bool inRegion(ivec2 pixel)
{
    vec2 at = vec2(pixel);
    return all(greaterThanEqual(at, uRegionStart)) && all(lessThan(at, uRegionEnd));
}

float silhouetteDistance(ivec2 pixel)
{
    if (!inRegion(pixel))
        return 1.0e6;
    ivec2 nearest = texelFetch(uNearest, pixel, 0).xy;
    return nearest.x < 0 ? 1.0e6 : distance(vec2(nearest), vec2(pixel));
}

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy + uOffset);
    if (uShow == showBand) {
        // Full up to the width, then a one-pixel soft outer edge.
        float coverage = clamp(uWidth + 1.0 - silhouetteDistance(pixel), 0.0, 1.0);
        if (coverage <= 0.0)
            discard;
        fragColor = vec4(uColor, coverage);
    } else if (uShow == showDistance) {
        fragColor = vec4(vec3(min(silhouetteDistance(pixel) / uGreyDistance, 1.0)), 1.0);
    } else {
        float marked = inRegion(pixel) ? texelFetch(uMask, pixel, 0).r : 0.0;
        fragColor = vec4(vec3(marked), 1.0);
    }
}

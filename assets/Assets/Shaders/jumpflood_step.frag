#version 330

// One round of jump flooding: of the nearest silhouette pixels known to this
// pixel and to the eight pixels uStep away, keep the closest to this pixel.
// Pixels outside the region the flood works on hold nothing.
uniform isampler2D uNearest;
uniform int uStep;
uniform vec2 uRegionStart;
uniform vec2 uRegionEnd;

out ivec2 nearest;

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    ivec2 best = ivec2(-1);
    int bestSquared = 0x7FFFFFFF;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            ivec2 neighbour = pixel + ivec2(dx, dy) * uStep;
            vec2 at = vec2(neighbour);
            if (any(lessThan(at, uRegionStart)) || any(greaterThanEqual(at, uRegionEnd)))
                continue;
            ivec2 candidate = texelFetch(uNearest, neighbour, 0).xy;
            if (candidate.x < 0)
                continue;
            ivec2 offset = candidate - pixel;
            int squared = offset.x * offset.x + offset.y * offset.y;
            if (squared < bestSquared) {
                bestSquared = squared;
                best = candidate;
            }
        }
    }
    nearest = best;
}

#version 330

// One round of jump flooding: of the nearest silhouette pixels known to this
// pixel and to the eight pixels uStep away, keep the closest to this pixel.
uniform sampler2D uNearest;
uniform int uStep;

out vec2 nearest;

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    ivec2 size = textureSize(uNearest, 0);
    vec2 best = vec2(-1.0);
    float bestSquared = 1.0e30;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            ivec2 neighbour = pixel + ivec2(dx, dy) * uStep;
            if (any(lessThan(neighbour, ivec2(0))) || any(greaterThanEqual(neighbour, size)))
                continue;
            vec2 candidate = texelFetch(uNearest, neighbour, 0).xy;
            if (candidate.x < 0.0)
                continue;
            vec2 offset = candidate - vec2(pixel);
            float squared = dot(offset, offset);
            if (squared < bestSquared) {
                bestSquared = squared;
                best = candidate;
            }
        }
    }
    nearest = best;
}

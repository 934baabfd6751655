#version 330

// The silhouette's pixels are their own nearest silhouette pixel; the others
// have none yet (a negative position).
uniform sampler2D uMask;

out ivec2 nearest;

void main()
{
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    nearest = texelFetch(uMask, pixel, 0).r > 0.5 ? pixel : ivec2(-1);
}

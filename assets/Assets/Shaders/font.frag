#version 330

in vec2 vTexCoord;

uniform sampler2D uSampler;

out vec4 fragColor;

// The glyph edge lies at distance 0.5; the soft transition is 0.1 wide.
const float width = 0.5;
const float edge = 0.1;

void main()
{
    float fieldDistance = 1.0 - texture(uSampler, vTexCoord).a;
    float alpha = 1.0 - smoothstep(width, width + edge, fieldDistance);
    if (alpha < 0.001)
        discard;
    fragColor = vec4(1.0, 0.65, 0.0, alpha);
}

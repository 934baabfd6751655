#version 330

in vec2 vTexCoord;

uniform sampler2D uSampler;
// Shows the sampled field itself as grey, over the whole glyph quad.
uniform bool uShowDistanceField;

out vec4 fragColor;

// The glyph edge lies at distance 0.5; the soft transition is 0.1 wide.
const float width = 0.5;
const float edge = 0.1;

void main()
{
    float field = texture(uSampler, vTexCoord).a;
    if (uShowDistanceField) {
        fragColor = vec4(vec3(field), 1.0);
        return;
    }
    float fieldDistance = 1.0 - field;
    float alpha = 1.0 - smoothstep(width, width + edge, fieldDistance);
    if (alpha < 0.001)
        discard;
    fragColor = vec4(1.0, 0.65, 0.0, alpha);
}

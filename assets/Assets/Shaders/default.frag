#version 330

in vec3 vPosition;
in vec3 vNormal;
in vec2 vTexCoord;
in vec4 vColor;
flat in vec3 vObjectColor;

uniform sampler2D uSampler;
uniform vec3 uLightPosition;
// A model's material: its base colour and the vertex colour multiply the
// texel. Off, the texel alone, as the built-in objects are drawn.
uniform bool uMaterial;
uniform vec4 uBaseColor;
uniform bool uClick;
uniform vec3 uPickColor;
// In pick mode, each object in the colour of its number instead of uPickColor.
uniform bool uPickObjects;

out vec4 fragColor;

const vec3 lightColor = vec3(0.8, 0.8, 0.8);
const vec3 ambientLight = vec3(0.3, 0.3, 0.3);

void main()
{
    if (uClick)
    {
        fragColor = vec4(uPickObjects ? vObjectColor : uPickColor, 1.0);
        return;
    }

    vec4 color = texture(uSampler, vTexCoord);
    if (uMaterial)
        color *= uBaseColor * vColor;
    vec3 normal = normalize(vNormal);
    vec3 lightDirection = normalize(uLightPosition - vPosition);
    float nDotL = max(dot(lightDirection, normal), 0.0);
    vec3 diffuse = lightColor * color.rgb * nDotL;
    vec3 ambient = ambientLight * color.rgb;
    fragColor = vec4(diffuse + ambient, color.a);
}

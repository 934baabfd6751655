#version 330

in vec3 vPosition;
in vec3 vNormal;
in vec2 vTexCoord;

uniform sampler2D uSampler;
uniform bool uClick;
uniform vec3 uPickColor;

out vec4 fragColor;

const vec3 lightColor = vec3(0.8, 0.8, 0.8);
const vec3 lightPosition = vec3(-2.0, 3.0, 3.5);
const vec3 ambientLight = vec3(0.3, 0.3, 0.3);

void main()
{
    if (uClick)
    {
        fragColor = vec4(uPickColor, 1.0);
        return;
    }

    vec4 color = texture(uSampler, vTexCoord);
    vec3 normal = normalize(vNormal);
    vec3 lightDirection = normalize(lightPosition - vPosition);
    float nDotL = max(dot(lightDirection, normal), 0.0);
    vec3 diffuse = lightColor * color.rgb * nDotL;
    vec3 ambient = ambientLight * color.rgb;
    fragColor = vec4(diffuse + ambient, color.a);
}

#version 330

in vec4 aPosition;
in vec4 aNormal;
in vec2 aTexCoord;
// A model's own colour at each vertex, and the object the vertex belongs to,
// counted from 0 in the file's order.
in vec4 aColor;
in float aObjectIndex;

uniform mat4 uMvpMatrix;
uniform mat4 uModelMatrix;
uniform mat4 uNormalMatrix;

out vec3 vPosition;
out vec3 vNormal;
out vec2 vTexCoord;
out vec4 vColor;
// The object's number plus one in 24 bits, a byte per channel, so that black
// stays nothing: exact in an 8-bit pick image.
flat out vec3 vObjectColor;

void main()
{
    gl_Position = uMvpMatrix * aPosition;
    vPosition = vec3(uModelMatrix * aPosition);
    vNormal = normalize(vec3(uNormalMatrix * aNormal));
    vTexCoord = aTexCoord;
    vColor = aColor;
    int number = int(aObjectIndex) + 1;
    vObjectColor = vec3((number >> 16) & 255, (number >> 8) & 255, number & 255) / 255.0;
}

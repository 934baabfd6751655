#version 330

in vec3 aPosition;
in vec4 aNormal;

uniform mat4 uMvpMatrix;

void main()
{
    gl_Position = uMvpMatrix * vec4(aPosition, 1.0);
}

#version 330

in vec3 aPosition;
in vec4 aNormal;

uniform mat4 uMvpMatrix;
// How far the shell stands out along aNormal: 0 for a mesh that is a shell
// already, a world distance for a model's object grown into its own shell.
uniform float uExtrusion;

void main()
{
    gl_Position = uMvpMatrix * vec4(aPosition + uExtrusion * aNormal.xyz, 1.0);
}

#version 330

// One triangle over the whole of clip space: every pass of the screen-space
// outline shades each pixel of its target once.
in vec3 aPosition;

void main()
{
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}

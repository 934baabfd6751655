#pragma once

#include <QImage>
#include <QOpenGLTexture>
#include <QVector>

// Gives a texture an image with a full mipmap chain whose smaller levels are
// averaged on the CPU and uploaded level by level. The driver's own mipmap
// generation runs shaders, which a software renderer compiles first; that
// cost more than the rest of a texture's set-up together.
class TextureUpload
{
public:
    // Level 0 is the image in 8-bit RGBA; each further level halves both
    // sides (never below 1) and averages 2 x 2 texels of the one before,
    // down to 1 x 1. Needs no OpenGL context.
    static QVector<QImage> mipmapChain(const QImage &image);

    // Replaces the texture's storage with RGBA8 levels from mipmapChain().
    // A null image leaves the texture without storage, with Qt's warning.
    // Needs the texture's context current.
    static void setImage(QOpenGLTexture &texture, const QImage &image);

private:
    static QImage halved(const QImage &level);
};

#pragma once

#include <QOpenGLExtraFunctions>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

// The GL state that every pass of a frame finds and leaves behind, read back
// from the context: what is switched on, how depth, stencil and blending
// work, where drawing goes and what a clear writes. Bindings of programs,
// buffers and textures are not part of it: every draw makes its own.
class GlState
{
public:
    static GlState read(QOpenGLExtraFunctions &gl)
    {
        GlState state;
        for (const auto &[name, value] : switches())
            state.values.push_back({name, {double(gl.glIsEnabled(value))}});
        for (const auto &[name, value, count] : integers()) {
            GLint read[4] = {};
            gl.glGetIntegerv(value, read);
            state.values.push_back({name, std::vector<double>(read, read + count)});
        }
        GLboolean colorWrites[4] = {};
        gl.glGetBooleanv(GL_COLOR_WRITEMASK, colorWrites);
        state.values.push_back(
            {"GL_COLOR_WRITEMASK", std::vector<double>(colorWrites, colorWrites + 4)});
        GLboolean depthWrites = GL_FALSE;
        gl.glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        state.values.push_back({"GL_DEPTH_WRITEMASK", {double(depthWrites)}});
        GLfloat clear[4] = {};
        gl.glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        state.values.push_back({"GL_COLOR_CLEAR_VALUE", std::vector<double>(clear, clear + 4)});
        return state;
    }

    // One line per value that differs: "GL_BLEND: 1 -> 0".
    QStringList differencesTo(const GlState &after) const
    {
        QStringList lines;
        for (std::size_t index = 0; index < values.size(); ++index)
            if (values[index].second != after.values[index].second)
                lines << QStringLiteral("%1: %2 -> %3")
                             .arg(QLatin1String(values[index].first), text(values[index].second),
                                  text(after.values[index].second));
        return lines;
    }

private:
    struct Switch
    {
        const char *name;
        GLenum value;
    };
    static std::vector<Switch> switches()
    {
        return {{"GL_DEPTH_TEST", GL_DEPTH_TEST},
                {"GL_STENCIL_TEST", GL_STENCIL_TEST},
                {"GL_BLEND", GL_BLEND},
                {"GL_SCISSOR_TEST", GL_SCISSOR_TEST},
                {"GL_MULTISAMPLE", GL_MULTISAMPLE},
                {"GL_CULL_FACE", GL_CULL_FACE}};
    }

    struct Integer
    {
        const char *name;
        GLenum value;
        int count;
    };
    static std::vector<Integer> integers()
    {
        return {{"GL_DEPTH_FUNC", GL_DEPTH_FUNC, 1},
                {"GL_STENCIL_FUNC", GL_STENCIL_FUNC, 1},
                {"GL_STENCIL_REF", GL_STENCIL_REF, 1},
                {"GL_STENCIL_VALUE_MASK", GL_STENCIL_VALUE_MASK, 1},
                {"GL_STENCIL_WRITEMASK", GL_STENCIL_WRITEMASK, 1},
                {"GL_STENCIL_FAIL", GL_STENCIL_FAIL, 1},
                {"GL_STENCIL_PASS_DEPTH_FAIL", GL_STENCIL_PASS_DEPTH_FAIL, 1},
                {"GL_STENCIL_PASS_DEPTH_PASS", GL_STENCIL_PASS_DEPTH_PASS, 1},
                {"GL_BLEND_SRC_RGB", GL_BLEND_SRC_RGB, 1},
                {"GL_BLEND_DST_RGB", GL_BLEND_DST_RGB, 1},
                {"GL_BLEND_SRC_ALPHA", GL_BLEND_SRC_ALPHA, 1},
                {"GL_BLEND_DST_ALPHA", GL_BLEND_DST_ALPHA, 1},
                {"GL_BLEND_EQUATION_RGB", GL_BLEND_EQUATION_RGB, 1},
                {"GL_BLEND_EQUATION_ALPHA", GL_BLEND_EQUATION_ALPHA, 1},
                {"GL_VIEWPORT", GL_VIEWPORT, 4},
                {"GL_DRAW_FRAMEBUFFER_BINDING", GL_DRAW_FRAMEBUFFER_BINDING, 1},
                {"GL_READ_FRAMEBUFFER_BINDING", GL_READ_FRAMEBUFFER_BINDING, 1},
                {"GL_ACTIVE_TEXTURE", GL_ACTIVE_TEXTURE, 1},
                {"GL_VERTEX_ARRAY_BINDING", GL_VERTEX_ARRAY_BINDING, 1},
                {"GL_PACK_ALIGNMENT", GL_PACK_ALIGNMENT, 1},
                {"GL_UNPACK_ALIGNMENT", GL_UNPACK_ALIGNMENT, 1}};
    }

    static QString text(const std::vector<double> &numbers)
    {
        QStringList parts;
        for (const double number : numbers)
            parts << QString::number(number);
        return parts.join(QLatin1Char(' '));
    }

    std::vector<std::pair<const char *, std::vector<double>>> values;
};

#pragma once

#include <QOpenGLContext>
#include <QSurfaceFormat>

// The drawing tests run twice: in the context the viewer asks for and, with
// VIEWER_TEST_CORE_PROFILE set, in a 3.3 core profile, which has neither a
// default vertex array object nor the compatibility entry points.
namespace testprofile {

inline bool coreRequested()
{
    return qEnvironmentVariableIsSet("VIEWER_TEST_CORE_PROFILE");
}

inline QSurfaceFormat applied(QSurfaceFormat format)
{
    if (coreRequested()) {
        format.setVersion(3, 3);
        format.setProfile(QSurfaceFormat::CoreProfile);
    }
    return format;
}

// Whether the context is what the run asked for, so that a driver quietly
// handing out another profile cannot pass the core run.
inline bool matches(const QOpenGLContext *context)
{
    if (!context)
        return false;
    const QSurfaceFormat format = context->format();
    return !coreRequested() ||
           (format.profile() == QSurfaceFormat::CoreProfile && format.version() >= qMakePair(3, 3));
}

} // namespace testprofile

#pragma once

#include "TestProfile.h"
#include "app/Widget.h"

#include <QOpenGLDebugLogger>
#include <QStringList>

// The viewer window on a debug context, with a GL debug logger that collects
// every error from the moment the context exists.
class ObservedWidget : public Widget
{
public:
    QOpenGLDebugLogger logger;
    QStringList errors;

    ObservedWidget()
    {
        QSurfaceFormat format = testprofile::applied(requestedFormat());
        format.setOption(QSurfaceFormat::DebugContext);
        setFormat(format);
        connect(&logger, &QOpenGLDebugLogger::messageLogged, this,
                [this](const QOpenGLDebugMessage &message) {
                    if (message.type() == QOpenGLDebugMessage::ErrorType)
                        errors << message.message();
                });
    }

    // Logging, on a context of the profile the run asked for.
    bool observing() const { return logger.isLogging() && testprofile::matches(context()); }

    ~ObservedWidget() override
    {
        // The logger detaches from the context it logs, which must be current.
        makeCurrent();
        logger.stopLogging();
    }

protected:
    // Once per context: Qt makes a new one when the widget changes windows.
    void initializeGL() override
    {
        if (logger.initialize())
            logger.startLogging(QOpenGLDebugLogger::SynchronousLogging);
        Widget::initializeGL();
    }
};

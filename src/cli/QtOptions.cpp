#include "cli/QtOptions.h"

#include <QString>

namespace {

struct Described
{
    const char *name;
    const char *valueName; // null for a switch
    const char *description;
};

// What QGuiApplication, QApplication and the X11 platform plugin take out of
// the arguments, in the words of Qt's own --help-all where it has them.
const Described qtOptions[] = {
    {"qmljsdebugger", "value",
     "Activates the QML/JS debugger with a specified port. The value must be of format "
     "port:1234[,block]. \"block\" makes the application wait for a connection."},
    {"platform", "platformName[:options]",
     "QPA plugin. See QGuiApplication documentation for available options for each plugin."},
    {"platformpluginpath", "path", "Path to the platform plugins."},
    {"platformtheme", "theme", "Platform theme."},
    {"plugin", "plugin", "Additional plugins to load, can be specified multiple times."},
    {"qwindowgeometry", "geometry",
     "Window geometry for the main window, using the X11-syntax, like 100x100+50+50."},
    {"qwindowicon", "icon", "Default window icon."},
    {"qwindowtitle", "title", "Title of the first window."},
    {"reverse", nullptr,
     "Sets the application's layout direction to Qt::RightToLeft (debugging helper)."},
    {"session", "session", "Restores the application from an earlier session."},
    {"style", "style", "Widget style, such as fusion or windows."},
    {"stylesheet", "file", "Style sheet of the application's widgets."},
    {"widgetcount", nullptr, "Prints how many widgets were left undestroyed at exit."},
    {"display", "display", "X11: the X server to connect to."},
    {"geometry", "geometry", "X11: the same as -qwindowgeometry."},
    {"title", "title", "X11: the same as -qwindowtitle."},
    {"icon", "icon", "X11: the same as -qwindowicon."},
    {"name", "name", "X11: the application's name in window-manager properties."},
    {"visual", "id", "X11: the visual to use."},
    {"nograb", nullptr, "X11: never grab the mouse or the keyboard (debugging helper)."},
    {"dograb", nullptr, "X11: grab even while a debugger runs."},
    {"testability", nullptr, "Loads the testability plugin."},
};

} // namespace

QList<QCommandLineOption> QtOptions::all(bool shownInHelp)
{
    QList<QCommandLineOption> options;
    for (const Described &described : qtOptions) {
        QCommandLineOption option(QString::fromLatin1(described.name),
                                  QString::fromLatin1(described.description));
        if (described.valueName)
            option.setValueName(QString::fromLatin1(described.valueName));
        if (!shownInHelp)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        options << option;
    }
    return options;
}

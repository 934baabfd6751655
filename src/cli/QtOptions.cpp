/*
 * Turns a fixed table of command-line options into QCommandLineOption objects that a parser can
 * accept. Each row gives a name, an optional value name and a description marked for translation,
 * and all() walks the rows in table order to build one option from each. The table is constant and
 * nothing is kept between calls, so the descriptions are translated anew each time, with whatever
 * translators are installed by then.
 */
#include "cli/QtOptions.h"

#include <QCoreApplication>
#include <QString>

namespace {

// Holds plain pointers to string literals, so the table needs no run-time construction and its
// strings live as long as the program.
struct Described
{
    // Written without a dash: QCommandLineOption rejects a name that starts with one.
    const char *name;
    const char *valueName; // null for a switch
    // The English text doubles as the key for the translation lookup, so a new row needs
    // QT_TRANSLATE_NOOP with the same "QtOptions" context that all() passes to translate().
    const char *description;
};

// What QGuiApplication, QApplication and the X11 platform plugin take out of
// the arguments, in the words of Qt's own --help-all where it has them.
const Described qtOptions[] = {
    {"qmljsdebugger", "value",
     QT_TRANSLATE_NOOP(
         "QtOptions",
         "Activates the QML/JS debugger with a specified port. The value must be of format "
         "port:1234[,block]. \"block\" makes the application wait for a connection.")},
    {"platform", "platformName[:options]",
     QT_TRANSLATE_NOOP(
         "QtOptions",
         "QPA plugin. See QGuiApplication documentation for available options for each plugin.")},
    {"platformpluginpath", "path", QT_TRANSLATE_NOOP("QtOptions", "Path to the platform plugins.")},
    {"platformtheme", "theme", QT_TRANSLATE_NOOP("QtOptions", "Platform theme.")},
    {"plugin", "plugin",
     QT_TRANSLATE_NOOP("QtOptions",
                       "Additional plugins to load, can be specified multiple times.")},
    {"qwindowgeometry", "geometry",
     QT_TRANSLATE_NOOP(
         "QtOptions",
         "Window geometry for the main window, using the X11-syntax, like 100x100+50+50.")},
    {"qwindowicon", "icon", QT_TRANSLATE_NOOP("QtOptions", "Default window icon.")},
    {"qwindowtitle", "title", QT_TRANSLATE_NOOP("QtOptions", "Title of the first window.")},
    {"reverse", nullptr,
     QT_TRANSLATE_NOOP(
         "QtOptions",
         "Sets the application's layout direction to Qt::RightToLeft (debugging helper).")},
    {"session", "session",
     QT_TRANSLATE_NOOP("QtOptions", "Restores the application from an earlier session.")},
    {"style", "style", QT_TRANSLATE_NOOP("QtOptions", "Widget style, such as fusion or windows.")},
    {"stylesheet", "file",
     QT_TRANSLATE_NOOP("QtOptions", "Style sheet of the application's widgets.")},
    {"widgetcount", nullptr,
     QT_TRANSLATE_NOOP("QtOptions", "Prints how many widgets were left undestroyed at exit.")},
    {"display", "display", QT_TRANSLATE_NOOP("QtOptions", "X11: the X server to connect to.")},
    {"geometry", "geometry", QT_TRANSLATE_NOOP("QtOptions", "X11: the same as -qwindowgeometry.")},
    {"title", "title", QT_TRANSLATE_NOOP("QtOptions", "X11: the same as -qwindowtitle.")},
    {"icon", "icon", QT_TRANSLATE_NOOP("QtOptions", "X11: the same as -qwindowicon.")},
    {"name", "name",
     QT_TRANSLATE_NOOP("QtOptions", "X11: the application's name in window-manager properties.")},
    {"visual", "id", QT_TRANSLATE_NOOP("QtOptions", "X11: the visual to use.")},
    {"nograb", nullptr,
     QT_TRANSLATE_NOOP("QtOptions",
                       "X11: never grab the mouse or the keyboard (debugging helper).")},
    {"dograb", nullptr, QT_TRANSLATE_NOOP("QtOptions", "X11: grab even while a debugger runs.")},
    {"testability", nullptr, QT_TRANSLATE_NOOP("QtOptions", "Loads the testability plugin.")},
};

} // namespace

QList<QCommandLineOption> QtOptions::all(bool shownInHelp)
{
    QList<QCommandLineOption> options;
    for (const Described &described : qtOptions) {
        // Translation happens here rather than in the table, which is set up before a translator
        // can be installed. Where no translation is found, translate() gives back the English
        // text.
        QCommandLineOption option(QString::fromLatin1(described.name),
                                  QCoreApplication::translate("QtOptions", described.description));
        // The value name decides how the parser reads what follows. "style" has one, so in
        // "--style fusion" the second word is taken as its value; "reverse" has none, so a word
        // after it stays a separate argument.
        if (described.valueName)
            option.setValueName(QString::fromLatin1(described.valueName));
        if (!shownInHelp)
            option.setFlags(QCommandLineOption::HiddenFromHelp);
        options << option;
    }
    return options;
}

#pragma once

#include <QCommandLineOption>
#include <QList>

// The options that Qt's application objects read from the command line for
// themselves (the platform plugin, the style, X11's display, …). The viewer's
// own options are read before any application object exists, so they are
// known there too: taken, and left to Qt, rather than refused as unknown.
class QtOptions
{
public:
    // With `shownInHelp` false they are accepted but left out of --help.
    static QList<QCommandLineOption> all(bool shownInHelp);
};

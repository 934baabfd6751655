// Writes the glTF files that the performance measurements read into the
// directory given on the command line, making it if it is missing.

#include "GeneratedModels.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    // The card's texture is drawn with QPainter, which needs no display.
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: modelfiles DIRECTORY\n";
        return 2;
    }
    const QDir folder(arguments[1]);
    if (!folder.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "modelfiles: cannot make " << arguments[1] << "\n";
        return 1;
    }
    const QStringList failed = GeneratedModels::writeAll(folder);
    for (const QString &name : failed)
        QTextStream(stderr) << "modelfiles: cannot write " << folder.filePath(name) << "\n";
    return failed.isEmpty() ? 0 : 1;
}

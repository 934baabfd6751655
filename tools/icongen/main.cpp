// Writes the application icon into the directory given on the command line:
// Icon.svg and Icon<size>.png at each size that desktops look up.

#include "HouseIcon.h"
#include "UnfilteredPng.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace {

// Whole multiples of the 16-unit grid; 48, for one, draws 3 pixels per unit.
const int sizes[] = {16, 32, 48, 64, 128, 256};

bool writeSvg(const HouseIcon &icon, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = icon.svg().toUtf8();
    // write returns -1 on failure and a smaller count when only part was taken; both differ from
    // the size and give false.
    return file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char *argv[])
{
    // arguments() reads from the application object, so this has to be constructed first.
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage: icongen <outputDir>\n";
        return 2;
    }
    const QDir folder(arguments.at(1));
    // Creates the folder with any missing parents, and succeeds when it already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        QTextStream(stderr) << "icongen: cannot create " << folder.path() << "\n";
        return 1;
    }
    const HouseIcon icon;
    const QString svgPath = folder.filePath(QStringLiteral("Icon.svg"));
    if (!writeSvg(icon, svgPath)) {
        QTextStream(stderr) << "icongen: cannot write " << svgPath << "\n";
        return 1;
    }
    // The first failure ends the run with 1; files written before it stay in the folder.
    for (const int size : sizes) {
        const QString path = folder.filePath(QStringLiteral("Icon%1.png").arg(size));
        if (!UnfilteredPng::write(icon.image(size), path)) {
            QTextStream(stderr) << "icongen: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}

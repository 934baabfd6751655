#include "app/Widget.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cstdint>

// Read by the drivers of hybrid-graphics machines on Windows to run the program
// on the discrete GPU; without effect elsewhere.
extern "C" {
Q_DECL_EXPORT std::int32_t NvOptimusEnablement = 1;
Q_DECL_EXPORT std::int32_t AmdPowerXpressRequestHighPerformance = 1;
}

namespace {

// Every size of the icon in the resource tree, so that the window system
// picks the one that fits its title bar, task bar or switcher.
QIcon applicationIcon()
{
    QIcon icon;
    const QDir folder(QStringLiteral(":/Assets/Icons"));
    for (const QString &name : folder.entryList({QStringLiteral("*.png")}, QDir::Files))
        icon.addFile(folder.filePath(name));
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    Widget::prepareApplicationFormat();
    QApplication application(argc, argv);
    // Wayland compositors match the window to the installed desktop entry by
    // this name, and take the icon from there.
    QGuiApplication::setDesktopFileName(QStringLiteral(VIEWER_APP_ID));
    QApplication::setWindowIcon(applicationIcon());
    const QSurfaceFormat format = Widget::requestedFormat();
    Widget widget;
    widget.setFormat(format);
    widget.show();
    return application.exec();
}

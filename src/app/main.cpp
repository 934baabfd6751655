#include "app/Widget.h"

#include <QApplication>
#include <cstdint>

// Read by the drivers of hybrid-graphics machines on Windows to run the program
// on the discrete GPU; without effect elsewhere.
extern "C" {
Q_DECL_EXPORT std::int32_t NvOptimusEnablement = 1;
Q_DECL_EXPORT std::int32_t AmdPowerXpressRequestHighPerformance = 1;
}

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QSurfaceFormat format = Widget::requestedFormat();
    Widget widget;
    widget.setFormat(format);
    widget.show();
    return application.exec();
}

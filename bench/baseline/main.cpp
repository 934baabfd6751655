/*
 * Shows the baseline window alone and runs until it closes.
 */
#include "BaselineWidget.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    BaselineWidget widget;
    widget.show();
    return application.exec();
}

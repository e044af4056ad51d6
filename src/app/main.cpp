#include "platform/qtservices.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara 2"));
    platform::QtServices services;
    // The program keeps its data in the folder it is started in.
    MainWindow window(services.services(), QDir::currentPath());
    QObject::connect(&window, &MainWindow::programEnded, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}

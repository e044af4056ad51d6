#include "platform/qtservices.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <csignal>

int main(int argc, char *argv[])
{
    // A write past the file-size limit must fail and be reported, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara 2"));
    platform::QtServices services;
    // The program keeps its data in the folder it is started in.
    MainWindow window(services.services(), QDir::currentPath());
    QObject::connect(&window, &MainWindow::programEnded, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}

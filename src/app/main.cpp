#include "platform/qtservices.h"
#include "platform/singleinstance.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    // A write past the file-size limit must fail and be reported, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // The program keeps its data in the folder it is started in, one copy per folder: a second
    // start brings the first copy's window to the front and ends.
    platform::SingleInstance instance(QDir::currentPath());
    switch (instance.claim()) {
    case platform::SingleInstance::Claim::First:
        break;
    case platform::SingleInstance::Claim::HandedOver:
        return 0;
    case platform::SingleInstance::Claim::NoAnswer:
        std::fprintf(stderr, "Veltara 2: another copy is running on %s but does not answer; not starting a second one.\n",
                     qPrintable(instance.folder()));
        return 1;
    case platform::SingleInstance::Claim::Unprotected:
        std::fprintf(stderr, "Veltara 2: cannot lock the data folder (%s); a second copy started on it would not be "
                             "noticed.\n",
                     qPrintable(instance.problem()));
        break;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veltara 2"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.veltara.Veltara2"));
    QIcon icon;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/org.veltara.Veltara2.png").arg(size));
    QApplication::setWindowIcon(icon);
    const std::unique_ptr<platform::RaiseServer> raiser = instance.listen();
    platform::QtServices services;
    MainWindow window(services.services(), QDir::currentPath());
    if (raiser)
        QObject::connect(raiser.get(), &platform::RaiseServer::raiseRequested, &window,
                         [&window] { platform::bringToFront(&window); });
    QObject::connect(&window, &MainWindow::programEnded, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}

// Takes the AppStream screenshot: the main window at start-up (Genesis 1, KJV), drawn offscreen.
//   veltara_screenshot DATA_FOLDER OUTPUT.png   (DATA_FOLDER: a scratch copy of data/)
#include "platform/qtservices.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        qCritical("usage: veltara_screenshot DATA_FOLDER OUTPUT.png");
        return 2;
    }
    platform::QtServices services;
    MainWindow window(services.services(), arguments.at(1));
    window.show();
    // Let the window finish what it does after start-up (the picture strip loads its thumbnails).
    bool saved = false;
    QTimer::singleShot(1500, &window, [&] {
        saved = window.grab().save(arguments.at(2));
        QApplication::quit();
    });
    QApplication::exec();
    return saved ? 0 : 1;
}

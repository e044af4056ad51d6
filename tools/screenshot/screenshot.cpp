// Takes the AppStream screenshot: the main window at start-up (Genesis 1, KJV), drawn offscreen.
//   veltara_screenshot DATA_FOLDER OUTPUT.png   (DATA_FOLDER: a scratch copy of data/)
#include "platform/qtservices.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QPixmap>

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
    QApplication::processEvents();
    return window.grab().save(arguments.at(2)) ? 0 : 1;
}

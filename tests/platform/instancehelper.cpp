// A stand-in for the program in the single-instance tests: claims the data folder given as
// its argument the way the program does, then shows a minimized window and reports on its
// standard output: "ready" once it listens, "raised <minimized> <visible>" for every raise
// request, "unprotected" when the folder could not be locked, "no answer" when the copy
// holding the folder did not answer.
//
//   instance_helper FOLDER [WAIT_MS]
#include "platform/singleinstance.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    platform::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    switch (instance.claim(argc > 2 ? std::atoi(argv[2]) : 10000)) {
    case platform::SingleInstance::Claim::HandedOver:
        return 0;
    case platform::SingleInstance::Claim::NoAnswer:
        std::puts("no answer");
        return 1;
    case platform::SingleInstance::Claim::Unprotected:
        std::puts("unprotected");
        break;
    case platform::SingleInstance::Claim::First:
        break;
    }
    QApplication app(argc, argv);
    const auto raiser = instance.listen();
    QWidget window;
    window.resize(200, 100);
    window.showMinimized();
    if (raiser) {
        QObject::connect(raiser.get(), &platform::RaiseServer::raiseRequested, &window, [&window] {
            platform::bringToFront(&window);
            std::printf("raised %d %d\n", int(window.isMinimized()), int(window.isVisible()));
            std::fflush(stdout);
        });
    }
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

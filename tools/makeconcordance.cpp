// Makes the concordance files the program ships with: "CONCORD.DAT" and "CONCORD2.DAT" by the
// program's own builder from the word list "conc.txt" (see tools/makeconc), and "BKMK.DAT".
//
//     build/tools/veltara_makeconcordance data
#include "concordance/shippedfiles.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: veltara_makeconcordance DATA_FOLDER\n");
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    QString reason;
    if (!concordance::makeShippedFiles(args.at(1), &reason)) {
        std::fprintf(stderr, "veltara_makeconcordance: %s\n", qPrintable(reason));
        return 1;
    }
    std::printf("made in %.1f s\n", double(clock.elapsed()) / 1000.0);
    return 0;
}

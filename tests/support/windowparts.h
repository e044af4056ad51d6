#pragma once

#include "platform/changelabel.h"
#include "text/readingarea.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

// The main window's reading controls, found by their names as a user's tools would.
struct WindowParts
{
    explicit WindowParts(QWidget *window)
        : reading(find<text::ReadingArea>(window, "readingArea")), lblbk(find<ChangeLabel>(window, "lblbk")),
          lblbook(find<ChangeLabel>(window, "lblbook")), lblc(find<ChangeLabel>(window, "lblc")),
          scr(find<QScrollBar>(window, "scr")), rtxt(find<QPlainTextEdit>(window, "rtxt")), lst(find<QListWidget>(window, "lst")),
          optk(find<QRadioButton>(window, "optk")), optn(find<QRadioButton>(window, "optn")), LBLVR(find<QLabel>(window, "LBLVR"))
    {
    }

    template <typename T>
    static T *find(QWidget *window, const char *name)
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control named %s", name);
        return found;
    }

    // A panel that is built on its first opening: opened once by its menu entry and hidden
    // again, as a reader who opened it and went on would leave it.
    template <typename T>
    static T *builtPanel(QWidget *window, const char *entry, const char *name)
    {
        find<QAction>(window, entry)->trigger();
        T *panel = find<T>(window, name);
        panel->hide();
        return panel;
    }

    // A control the window builds once it has first painted (the maintainer's builder frame):
    // shows the window and runs the event loop until the control is there.
    template <typename T>
    static T *builtAfterFirstPaint(QWidget *window, const char *name)
    {
        window->show();
        const QDeadlineTimer deadline(10000);
        while (!window->findChild<T *>(QString::fromLatin1(name)) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return find<T>(window, name);
    }

    text::ReadingArea *reading;
    ChangeLabel *lblbk;
    ChangeLabel *lblbook;
    ChangeLabel *lblc;
    QScrollBar *scr;
    QPlainTextEdit *rtxt;
    QListWidget *lst;
    QRadioButton *optk;
    QRadioButton *optn;
    QLabel *LBLVR;
};

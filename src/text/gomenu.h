#pragma once

#include <QFrame>
#include <QObject>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
namespace platform {
class Preferences;
}

namespace text {

class ReadingArea;
struct FeatureContext;

// The small box of "Go to Reference…": one line with the book names to complete, Enter goes,
// Escape closes; a reference it cannot read is explained in the box itself.
class GoToBox : public QFrame
{
    Q_OBJECT
public:
    GoToBox(ReadingArea *reading, QWidget *parent);

    // Shows the box over the top of the reading view with the last text selected.
    void open();
    // Reads the line and goes there; false (and the reason shown) when it names no place.
    bool go();
    QString message() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ReadingArea *m_reading;
    QLineEdit *m_line = nullptr;
    QLabel *m_message = nullptr;
};

// Getting around: the Go menu (Go to Reference…, Back, Forward, Recent Places), the mouse's
// back and forward buttons over the window, and Options' "Reopen Where I Left Off" with the
// place it keeps in the preferences file.
class GoMenu : public QObject
{
    Q_OBJECT
public:
    // Fills `goMenu`, adds the reopen entry to `optionsMenu`. The context's preferences and
    // look may be null.
    GoMenu(const FeatureContext &context, QMenu *goMenu, QMenu *optionsMenu, QWidget *window);

    // The first place of the run: the one kept at the last end when reopening is on and it
    // still exists, else Genesis 1 of the King James Version.
    void start();
    // The program ends: keep the place shown when reopening is on.
    void programEnding();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateEntries();
    void fillRecentPlaces();

    ReadingArea *m_reading;
    platform::Preferences *m_preferences;
    QWidget *m_window;
    GoToBox *m_box = nullptr;
    QAction *m_back = nullptr;
    QAction *m_forward = nullptr;
    QMenu *m_recent = nullptr;
    QAction *m_reopen = nullptr;
};

} // namespace text

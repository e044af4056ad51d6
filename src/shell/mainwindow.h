#pragma once

#include "platform/services.h"
#include "text/bookfile.h"

#include <QMainWindow>
#include <array>

class ChangeLabel;
class FontsPanel;
class PaintedPanel;
class MouseMoveStrip;
class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QPlainTextEdit;

// The main window: the reading area (book list, version buttons, position labels, chapter
// scroll bar, reading view), the button area, the menus and the panels shown over the reading
// area. The position lives in three labels; writing them runs the change chain that loads the
// chapter, so every feature moves the reader only through fullNavigation() or quickNavigation().
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // `dataFolder` is the folder every data file lives in (the program starts in it).
    MainWindow(const platform::Services &services, const QString &dataFolder, QWidget *parent = nullptr);
    ~MainWindow() override;

    const QString &dataFolder() const { return m_dir1; }
    const QString &textFolder() const { return m_dir3; }
    const QString &picturesFolder() const { return m_dirpics; }
    text::Version version() const;

    // The two navigations; `book` must be a book of the book table.
    void fullNavigation(const QString &book, const QString &chapter);
    void quickNavigation(const QString &book, const QString &chapter);

    void lockbtns();
    void unlockbtns();
    // Reports failure `number` in a message box, then beeps.
    void reporterr(int number);

    // Chapter count of the current book into the scroll bar's range, then the chapter into
    // its value.
    void getchaps();
    // The chapter picture strip; filled in by the pictures feature.
    void getchappic();
    void alnpics();
    void chapterpic();

    // Reads the settings file into the font boxes, the samples and the reading view.
    void setfonts();
    // Applies the font boxes' choice to the reading view.
    void setfont();

    // Position
    ChangeLabel *lblbk;
    ChangeLabel *lblbook;
    ChangeLabel *lblc;
    QScrollBar *scr;
    QPlainTextEdit *rtxt;
    QListWidget *lst;
    QRadioButton *optk;
    QRadioButton *optn;
    QLabel *LBLVR;

    // Button area
    PaintedPanel *Picture6;
    QPushButton *Command3;
    QPushButton *Command14;
    QPushButton *Command16;
    QPushButton *Command2;
    QPushButton *Command8;
    QPushButton *Command17;
    QPushButton *Command1;
    QPushButton *Command30;
    QPushButton *Command12;

    // Panels
    PaintedPanel *picp;
    PaintedPanel *frms;
    PaintedPanel *frmc;
    PaintedPanel *frmhelp;
    PaintedPanel *Picture17;
    PaintedPanel *Picture1;
    FontsPanel *Picture23;
    PaintedPanel *frmd;
    PaintedPanel *Picture5;
    std::array<QLabel *, 3> LBLMRK;
    MouseMoveStrip *Picture2;

    QAction *oo12;

Q_SIGNALS:
    // The user ended the program (Exit or the close box).
    void programEnded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createReadingArea(QWidget *area);
    void createButtonArea(QWidget *area);
    void createPanels(QWidget *area);
    void createMenus();
    void startUp();

    // Change chain
    void lblbkChange();
    void lblcChange();
    void loadChapter();
    // Sets the scroll bar's value when it lies within the range; otherwise leaves it.
    void setScrValue(int value);

    void lstClick();
    void selectVersion(text::Version version);
    void nextChapterByStrip();

    // Panels
    void openPanel(QWidget *panel, bool fromButton);
    void closePanel(QWidget *panel);
    void openBookmarks(bool fromButton);
    void openNotes();
    void showAbout();
    void saveFonts();
    void chooseFont();
    void buildChapterIndex();
    void exitProgram();
    void endProgram();

    platform::Services m_services;
    QString m_dir1;
    QString m_dir3;
    QString m_dirpics;
    text::BookFileCache m_books;
    QWidget *m_notes = nullptr;
    bool m_ended = false;
};

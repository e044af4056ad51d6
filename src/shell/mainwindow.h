#pragma once

#include "platform/services.h"
#include "text/featurecontext.h"

#include "platform/preferences.h"
#include "search/textpass.h"

#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

class FeaturePanel;
class PrintPageWindow;
class NotesWindow;
class PaintedPanel;
class QAction;
class QMenu;
class QPushButton;
namespace paint {
class PaintWindow;
}
namespace pictures {
struct PictureSelection;
}
namespace text {
class GoMenu;
class ReadingArea;
}
namespace concordance {
class BuilderFrame;
}
namespace reading {
class ViewMenu;
}
namespace fonts {
class ReadingFont;
}

// The main window `Form1`: a host for the reading area, the button area, the menus and the
// feature panels shown over the reading area. It starts the program, registers every feature
// once (its panel, button and menu entry), applies lockbtns/unlockbtns, and ends the program.
// Tests find its controls by objectName.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // `dataFolder` is the folder every data file lives in (the program starts in it).
    MainWindow(const platform::Services &services, const QString &dataFolder, QWidget *parent = nullptr);
    ~MainWindow() override;

Q_SIGNALS:
    // The user ended the program (Exit or the close box).
    void programEnded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The common error report: failure `number`, about `file` when given; then a beep.
    void reporterr(int number, const QString &file = QString());

    void createButtonArea(QWidget *area);
    void createMenus();
    void createFeatures(QWidget *area);
    void connectFeatures();
    void openPaint(const pictures::PictureSelection &picture);
    void createBuilder();
    void afterStartUp();
    NotesWindow *notes();
    void createViewMenu();
    void startUp();
    void reportMissingData();

    // One feature: its panel, opened by its button (locking the others) and by its menu entry
    // (plainly); the panel's closed() hides it and unlocks. The panel is made by its factory on
    // its first opening, so start-up does not pay for panels the reader never opens.
    struct Feature
    {
        std::function<FeaturePanel *()> make;
        FeaturePanel *panel = nullptr;
    };
    Feature *addFeature(std::function<FeaturePanel *()> make, QPushButton *button, QAction *entry);
    FeaturePanel *panelOf(Feature *feature);
    void openPanel(Feature *feature, bool fromButton);
    void closePanel(FeaturePanel *panel);

    void lockbtns();
    void unlockbtns();

    void openNotes();
    void showAbout();
    void buildChapterIndex();
    void exitProgram();
    void endProgram();

    platform::Services m_services;
    QString m_dir1;
    platform::Preferences m_preferences;
    text::ReadingArea *m_reading = nullptr;
    text::FeatureContext m_context;

    // Button area
    QPushButton *Command3 = nullptr;
    QPushButton *Command14 = nullptr;
    QPushButton *Command16 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command8 = nullptr;
    QPushButton *Command17 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command30 = nullptr;
    QPushButton *Command12 = nullptr;
    PaintedPanel *Picture5 = nullptr;

    // Menu entries that open features
    QAction *xb = nullptr;
    QAction *cc0 = nullptr;
    QAction *cc1 = nullptr;
    QAction *cc2 = nullptr;
    QAction *cc3 = nullptr;
    QAction *cc4 = nullptr;
    QAction *oo11 = nullptr;
    QAction *oo12 = nullptr;
    QAction *xh2 = nullptr;

    // Menus beyond the classic ones: reading (View) and getting around (Go).
    QMenu *m_viewMenu = nullptr;
    QMenu *m_goMenu = nullptr;
    reading::ViewMenu *m_view = nullptr;
    // Go to a reference, history, reopening at the last place.
    text::GoMenu *m_go = nullptr;

    // Panels
    std::vector<std::unique_ptr<Feature>> m_features;
    FeaturePanel *picp = nullptr;
    Feature *m_search = nullptr;
    Feature *m_concordance = nullptr;
    concordance::BuilderFrame *m_builder = nullptr; // made after the first paint
    Feature *m_bookmarks = nullptr;
    // Links a panel to the others when it is built.
    std::function<void(Feature *, FeaturePanel *)> m_featureBuilt;
    // The books the search prepares, kept here so that they can be ready before its panel.
    search::BookLibrary m_searchBooks;
    bool m_building = false; // a concordance build runs
    fonts::ReadingFont *m_font = nullptr;

    // Windows of their own, never children of this one (they repeat its control names).
    std::vector<QWidget *> m_windows;
    NotesWindow *m_notes = nullptr; // each made on its first opening
    paint::PaintWindow *m_paint = nullptr;
    PrintPageWindow *m_page = nullptr;
    bool m_ended = false;
};

#include "mainwindow.h"

#include "compare/comparewindow.h"
#include "concordance/builderframe.h"
#include "concordance/concordancepanel.h"
#include "dictionary/dictionarypanel.h"
#include "errorreport.h"
#include "fonts/readingfont.h"
#include "help/helppanel.h"
#include "notes/bookmarkpanel.h"
#include "notes/folderlist.h"
#include "notes/noteswindow.h"
#include "notes/printpagewindow.h"
#include "paint/paintwindow.h"
#include "pictures/picturestrip.h"
#include "pictures/pictureviewer.h"
#include "platform/accessibility.h"
#include "platform/panelkit.h"
#include "platform/programtitle.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "reading/exportcontrol.h"
#include "reading/printcontrol.h"
#include "reading/viewmenu.h"
#include "search/searchpanel.h"
#include "fonts/settings.h"
#include "text/booktable.h"
#include "text/chapterindex.h"
#include "text/gomenu.h"
#include "text/missingdata.h"
#include "text/readingarea.h"
#include "text/readinglook.h"
#include "text/storymenu.h"
#include "trivia/triviapanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

using platform::twipsRect;
using platform::twipsToPixels;

namespace {

// The window's outer size; the frame and caption take about 120 x 465 twips of it.
constexpr int windowWidth = 13860;
constexpr int windowHeight = 10710;
constexpr int clientWidth = windowWidth - 120;
constexpr int clientHeight = windowHeight - 465;

const QString serif = QStringLiteral("Times New Roman");

QAction *addEntry(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

QAction *addSeparator(QMenu *menu, const QString &name)
{
    QAction *separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}

} // namespace

MainWindow::MainWindow(const platform::Services &services, const QString &dataFolder, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                              | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_dir1(dataFolder), m_preferences(dataFolder)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Veltara 2"));

    // The top stays white: lblbook's white text must not show on it.
    auto *area = new PaintedPanel(QStringLiteral("client"), QRect(0, 0, twipsToPixels(clientWidth), twipsToPixels(clientHeight)),
                                  QColor(255, 255, 255), QColor(0xe8, 0xd8, 0xb0), this, 0.17);
    setCentralWidget(area);
    m_reading = new text::ReadingArea(m_dir1, area);
    auto *look = new text::ReadingLook(m_reading, &m_preferences, this);
    m_context = {m_reading, m_dir1, m_services, [this](int number, const QString &file) { reporterr(number, file); }, &m_preferences, look};
    createButtonArea(area);
    createMenus();
    createFeatures(area);
    connectFeatures();
    createViewMenu();

    const int menuHeight = menuBar()->sizeHint().height();
    setFixedSize(twipsToPixels(clientWidth), std::max(twipsToPixels(clientHeight), twipsToPixels(9700) + menuHeight));
    m_reading->setGeometry(area->rect());
    platform::nameForAssistiveTechnology(this);
    setTabOrder(m_reading->view(), Command30); // Print Page sits under the reading view

    startUp();
}

MainWindow::~MainWindow()
{
    for (QWidget *window : m_windows)
        delete window;
}

void MainWindow::createButtonArea(QWidget *area)
{
    auto *buttons = new PaintedPanel(QStringLiteral("Picture6"), twipsRect(240, 7680, 6255, 1935), QColor(0xf4, 0xe8, 0xc8),
                                     QColor(0xc8, 0xa8, 0x70), area);
    buttons->setFrameShape(QFrame::Panel);
    buttons->setFrameShadow(QFrame::Raised);
    const QFont buttonFont = designFont(serif, 14.25);
    auto button = [&](const char *name, const char *caption, int left, int top, int width) {
        QPushButton *made = makeButton(QString::fromLatin1(name), QString::fromLatin1(caption), twipsRect(left, top, width, 330), buttons);
        made->setFont(buttonFont);
        return made;
    };
    Command3 = button("Command3", "&Book Mark", 720, 120, 1815);
    Command14 = button("Command14", "&Notes", 3240, 120, 1815);
    Command16 = button("Command16", "&Search", 720, 720, 1815);
    Command2 = button("Command2", "Tri&via", 3240, 720, 1815);
    Command8 = button("Command8", "&Concordance", 240, 1320, 1815);
    Command17 = button("Command17", "&Dictionary", 2280, 1320, 1815);
    Command1 = button("Command1", "E&xit", 4320, 1320, 1695);

    // Print Page sits under the reading view; it stays greyed until the page window exists.
    Command30 = makeButton(QStringLiteral("Command30"), QStringLiteral("Print Page"), twipsRect(9420, 6915, 1815, 375), area);
    Command30->setEnabled(false);

    // Maintenance command, placed beyond the window's right edge.
    Command12 = makeButton(QStringLiteral("Command12"), QStringLiteral("make baokschap.txt"), twipsRect(14760, 1680, 2175, 375), area);

    connect(Command14, &QPushButton::clicked, this, [this] {
        picp->hide();
        openNotes();
    });
    connect(Command1, &QPushButton::clicked, this, &MainWindow::exitProgram);
    connect(Command12, &QPushButton::clicked, this, &MainWindow::buildChapterIndex);
}

void MainWindow::createMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnufile"));
    xb = addEntry(file, QStringLiteral("xb"), QStringLiteral("&Bookmarker"));
    cc0 = addEntry(file, QStringLiteral("cc0"), QStringLiteral("&Notes"));
    addSeparator(file, QStringLiteral("ssss3"));
    cc1 = addEntry(file, QStringLiteral("cc1"), QStringLiteral("&Concordance"));
    cc2 = addEntry(file, QStringLiteral("cc2"), QStringLiteral("&Dictionary"));
    cc3 = addEntry(file, QStringLiteral("cc3"), QStringLiteral("Text &Search"));
    cc4 = addEntry(file, QStringLiteral("cc4"), QStringLiteral("Tri&via"));
    addSeparator(file, QStringLiteral("ttt2"));
    addSeparator(file, QStringLiteral("uls2"));
    connect(addEntry(file, QStringLiteral("xx"), QStringLiteral("E&xit")), &QAction::triggered, this, &MainWindow::exitProgram);
    connect(cc0, &QAction::triggered, this, &MainWindow::openNotes);

    text::addStoryMenu(menuBar(), this, [this](const QString &book, const QString &chapter) { m_reading->openStory(book, chapter); });

    QMenu *options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnuoptions"));
    oo11 = addEntry(options, QStringLiteral("oo11"), QStringLiteral("Fonts/Desktop"));
    oo12 = addEntry(options, QStringLiteral("oo12"), QStringLiteral("Save settings on exit"));
    oo12->setCheckable(true);
    oo12->setChecked(true);

    // New menus come after the classic Options menu, so the classic ones keep their places.
    m_goMenu = menuBar()->addMenu(QStringLiteral("&Go"));
    m_goMenu->setObjectName(QStringLiteral("goMenu"));
    m_go = new text::GoMenu(m_context, m_goMenu, options, this);
    m_viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    m_viewMenu->setObjectName(QStringLiteral("viewMenu"));

    QMenu *internet = menuBar()->addMenu(QStringLiteral("Internet"));
    internet->setObjectName(QStringLiteral("webb"));
    addEntry(internet, QStringLiteral("webb1"), QStringLiteral("Veltara"));
    addEntry(internet, QStringLiteral("webb2"), QStringLiteral("My Main Page"));

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("xh"));
    connect(addEntry(help, QStringLiteral("xh1"), QStringLiteral("About")), &QAction::triggered, this, &MainWindow::showAbout);
    xh2 = addEntry(help, QStringLiteral("xh2"), QStringLiteral("Help"));
}

// The Paint window `Form4` is made when the viewer first hands it a picture, then only shown and
// hidden; a picture it saves goes back to the strip and the viewer.
void MainWindow::openPaint(const pictures::PictureSelection &picture)
{
    if (!m_paint) {
        m_paint = new paint::PaintWindow(m_context);
        m_windows.push_back(m_paint);
        connect(m_paint, &paint::PaintWindow::pictureSaved, static_cast<pictures::PictureStrip *>(Picture5),
                &pictures::PictureStrip::showSaved);
    }
    m_paint->loadpic(picture);
}

// Every feature is registered here once: its panel, the button that opens it with the buttons
// locked, and the menu entry that opens it plainly.
void MainWindow::createFeatures(QWidget *area)
{
    // The picture viewer opens from the picture strip under the text; its closer only hides it.
    auto *viewer = new pictures::PictureViewer(m_context, area);
    picp = viewer;
    auto *strip = new pictures::PictureStrip(m_context, viewer, area);
    Picture5 = strip;

    // Search and concordance are built on their first opening; their links run through here.
    m_search = addFeature([this, area] { return new search::SearchPanel(m_context, m_searchBooks, area); }, Command16, cc3);
    m_concordance = addFeature([this, area] { return new concordance::ConcordancePanel(m_context, area); }, Command8, cc1);
    addFeature([this, area] { return new help::HelpPanel(m_context, area); }, nullptr, xh2);
    addFeature([this, area] { return new trivia::TriviaPanel(m_context, area); }, Command2, cc4);
    m_bookmarks = addFeature([this, area] { return new BookmarkPanel(m_context, area); }, Command3, xb);
    addFeature([this, area] { return new dictionary::DictionaryPanel(m_context, area); }, Command17, cc2);
    for (const auto &[name, page] : {std::pair{"webb1", help::WebPage::Program}, std::pair{"webb2", help::WebPage::Main}}) {
        QAction *entry = findChild<QAction *>(QString::fromLatin1(name));
        connect(entry, &QAction::triggered, this,
                [this, shown = page] { help::openWebPage(*m_services.browser, *m_services.dialogs, m_dir1, shown); });
    }

    m_font = new fonts::ReadingFont(m_context, this);
    addFeature([this, area] { return m_font->makePanel(area); }, nullptr, oo11);

    // The Notes and Print Page windows stand beside this one, each made on its first opening;
    // the page opens from under the view.
    connect(Command30, &QPushButton::clicked, this, [this] {
        if (!m_page) {
            m_page = new PrintPageWindow(m_context);
            m_windows.push_back(m_page);
        }
        m_page->open();
    });
    Command30->setEnabled(true);
}

// The few links between features. A panel built on its first opening gets the state kept for
// it since start-up (whether a concordance build runs).
void MainWindow::connectFeatures()
{
    // The viewer's Paint button opens Paint on the picture shown.
    connect(static_cast<pictures::PictureViewer *>(picp), &pictures::PictureViewer::paintRequested, this, &MainWindow::openPaint);
    m_featureBuilt = [this](Feature *feature, FeaturePanel *panel) {
        if (feature == m_search) {
            auto *search = static_cast<search::SearchPanel *>(panel);
            search->setBuilding(m_building);
            // Add to Concordance fills the concordance panel, made for it when need be.
            connect(search, &search::SearchPanel::addToConcordance, this,
                    [this](const QString &word, text::Version version, const QStringList &references) {
                        static_cast<concordance::ConcordancePanel *>(panelOf(m_concordance))->addResults(word, version, references);
                    });
        } else if (feature == m_concordance) {
            connect(static_cast<concordance::ConcordancePanel *>(panel), &concordance::ConcordancePanel::searchCountCleared, this, [this] {
                if (m_search->panel)
                    static_cast<search::SearchPanel *>(m_search->panel)->clearCount();
            });
        }
    };
}

// The maintainer's concordance builder `Frame2`, placed beyond the window's right edge: nothing
// of it shows, so it is made once the window has first painted.
void MainWindow::createBuilder()
{
    m_builder = new concordance::BuilderFrame(m_context, centralWidget());
    m_builder->show();
    platform::nameAddedControls(m_builder); // out of the Tab order, as a control beyond the edge
    connect(m_builder, &concordance::BuilderFrame::buildRunning, this, [this](bool running) {
        m_building = running;
        if (m_search->panel)
            static_cast<search::SearchPanel *>(m_search->panel)->setBuilding(running);
    });
    // The builder's bookmark lookup fills the bookmark panel's three labels.
    connect(m_builder, &concordance::BuilderFrame::bookmarkFound, this, [this](const QString &name, const QString &book, const QString &chapter) {
        static_cast<BookmarkPanel *>(panelOf(m_bookmarks))->setBookmark({name, book, chapter});
    });
}

// Work the first paint does not show waits for it: the shown version's books prepared for
// searching in a worker thread, so that the first search costs what a later one does, and the
// builder frame, made after what the first paint left to show next (the strip's thumbnails).
void MainWindow::afterStartUp()
{
    afterFirstPaint(m_reading->view()->viewport(), [this] {
        m_searchBooks.prepareInBackground(m_reading->textFolder(), m_reading->version());
        QTimer::singleShot(0, this, &MainWindow::createBuilder);
    });
}

NotesWindow *MainWindow::notes()
{
    if (!m_notes) {
        m_notes = new NotesWindow(m_context);
        m_windows.push_back(m_notes);
        m_view->followNotes(m_notes, m_notes->findChild<QTextEdit *>(QStringLiteral("txthelp")));
    }
    return m_notes;
}

// The View menu's text size, reading colours and reading aloud; the zoom keys write the fonts
// panel's size box, so the one size is saved with the font.
void MainWindow::createViewMenu()
{
    reading::ViewHooks hooks;
    hooks.setTextSize = [this](const QString &size) { m_font->setTextSize(size); };
    m_view = new reading::ViewMenu(m_viewMenu, m_context, std::move(hooks));
    compare::addCompareWindowEntry(m_viewMenu, m_context, m_windows);
    // Printing and exporting go in the File menu, above Exit.
    QMenu *file = menuBar()->findChild<QMenu *>(QStringLiteral("mnufile"));
    QAction *aboveExit = findChild<QAction *>(QStringLiteral("uls2"));
    new reading::PrintControl(file, aboveExit, m_context);
    new reading::ExportControl(file, aboveExit, m_context, [this] {
        const auto *folder = m_notes ? m_notes->findChild<FolderList *>(QStringLiteral("Dir1")) : nullptr;
        return folder ? folder->path() : QString();
    });
}

MainWindow::Feature *MainWindow::addFeature(std::function<FeaturePanel *()> make, QPushButton *button, QAction *entry)
{
    m_features.push_back(std::make_unique<Feature>(Feature{std::move(make), nullptr}));
    Feature *feature = m_features.back().get();
    if (button)
        connect(button, &QPushButton::clicked, this, [this, feature] { openPanel(feature, true); });
    if (entry)
        connect(entry, &QAction::triggered, this, [this, feature] { openPanel(feature, false); });
    return feature;
}

FeaturePanel *MainWindow::panelOf(Feature *feature)
{
    if (!feature->panel) {
        FeaturePanel *panel = feature->make();
        panel->hide();
        connect(panel, &FeaturePanel::closed, this, [this, panel] { closePanel(panel); });
        feature->panel = panel;
        if (m_featureBuilt)
            m_featureBuilt(feature, panel);
    }
    return feature->panel;
}

void MainWindow::openPanel(Feature *feature, bool fromButton)
{
    if (fromButton)
        picp->hide();
    FeaturePanel *panel = panelOf(feature);
    if (!panel->prepare(fromButton))
        return;
    panel->show();
    panel->raise();
    if (fromButton)
        lockbtns();
}

void MainWindow::closePanel(FeaturePanel *panel)
{
    panel->hide();
    unlockbtns();
}

void MainWindow::startUp()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->geometry();
        move(desk.left() + (desk.width() - twipsToPixels(windowWidth)) / 2,
             desk.top() + (desk.height() - twipsToPixels(windowHeight)) / 2);
    }

    Command30->move(Command30->x(), Command30->y() + twipsToPixels(50));
    fonts::ensureSettingsFile(m_dir1);
    m_font->setfonts();
    m_reading->fillBookList();

    m_go->start();
    afterStartUp();
    reportMissingData();
}

// Started in a folder without the texts or the chapter index, the window would stay empty
// with no word why; say once what is missing.
void MainWindow::reportMissingData()
{
    const QStringList missing = text::missingReadingData(m_dir1);
    if (missing.isEmpty())
        return;
    m_services.dialogs->message(QStringLiteral("There is nothing to read: the data folder ") + QDir::toNativeSeparators(m_dir1)
                                    + QStringLiteral(" has no ") + missing.join(QStringLiteral(" and no "))
                                    + QStringLiteral(". Start Veltara 2 in the folder that holds its data."),
                                platform::programTitle);
}

void MainWindow::lockbtns()
{
    for (QPushButton *button : {Command3, Command16, Command8, Command2, Command14, Command17})
        button->setEnabled(false);
}

void MainWindow::unlockbtns()
{
    for (QPushButton *button : {Command3, Command16, Command8, Command2, Command14, Command17})
        button->setEnabled(true);
}

void MainWindow::reporterr(int number, const QString &file)
{
    m_services.dialogs->message(shell::errorReportText(number, m_dir1, file), platform::programTitle);
    m_services.beeper->beep();
}

void MainWindow::openNotes()
{
    notes()->open();
}

void MainWindow::showAbout()
{
    help::showAbout(*m_services.dialogs);
}

void MainWindow::buildChapterIndex()
{
    WaitCursor wait;
    text::buildChapterIndex(m_dir1, text::bookTable());
}

void MainWindow::exitProgram()
{
    // An altered note is offered for saving first; a save the user wanted that failed keeps
    // the program running.
    if (m_notes && !m_notes->allowEnd())
        return;
    if (oo12->isChecked())
        m_font->save();
    endProgram();
}

void MainWindow::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    m_go->programEnding();
    // The program's own windows go away with the main window.
    for (QWidget *window : m_windows)
        window->hide();
    hide();
    Q_EMIT programEnded();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The close box ends the program without saving the settings, but not an altered note
    // whose chosen save failed.
    if (!m_ended && m_notes && !m_notes->allowEnd()) {
        event->ignore();
        return;
    }
    event->accept();
    endProgram();
}

#include "mainwindow.h"

#include "platform/changelabel.h"
#include "errorreport.h"
#include "fontspanel.h"
#include "platform/panelkit.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "settings.h"
#include "text/booktable.h"
#include "text/chapterindex.h"
#include "text/storymenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QPlainTextEdit>

using platform::twipsRect;
using platform::twipsToPixels;

namespace {

// The window's outer size; the frame and caption take about 120 x 465 twips of it.
constexpr int windowWidth = 13860;
constexpr int windowHeight = 10710;
constexpr int clientWidth = windowWidth - 120;
constexpr int clientHeight = windowHeight - 465;

const QString programTitle = QStringLiteral("ORVEX");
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

// Shows the hourglass for as long as it lives.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

MainWindow::MainWindow(const platform::Services &services, const QString &dataFolder, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                              | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_dir1(dataFolder)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Veltara 2"));

    // The top stays white: lblbook's white text must not show on it.
    auto *area = new PaintedPanel(QStringLiteral("client"), QRect(), QColor(255, 255, 255), QColor(0xe8, 0xd8, 0xb0), this, 0.17);
    setCentralWidget(area);
    createReadingArea(area);
    createButtonArea(area);
    createPanels(area);
    createMenus();

    const int menuHeight = menuBar()->sizeHint().height();
    setFixedSize(twipsToPixels(clientWidth), std::max(twipsToPixels(clientHeight), twipsToPixels(9700) + menuHeight));

    startUp();
}

MainWindow::~MainWindow()
{
    delete m_notes;
}

void MainWindow::createReadingArea(QWidget *area)
{
    LBLVR = makeLabel(QStringLiteral("LBLVR"), QStringLiteral("King James Version"), twipsRect(840, 240, 5055, 375), area);
    LBLVR->setFont(designFont(serif, 12));
    LBLVR->setAlignment(Qt::AlignCenter);
    makeLabel(QStringLiteral("Label34"), QStringLiteral("KJV"), twipsRect(1200, 1200, 1215, 375), area)->setAlignment(Qt::AlignCenter);
    makeLabel(QStringLiteral("Label35"), QStringLiteral("NEW"), twipsRect(4320, 1200, 1215, 375), area)->setAlignment(Qt::AlignCenter);
    optk = new QRadioButton(area);
    optk->setObjectName(QStringLiteral("optk"));
    optk->setGeometry(twipsRect(1680, 1560, 248, 195).adjusted(0, 0, 4, 4));
    optk->setChecked(true);
    optn = new QRadioButton(area);
    optn->setObjectName(QStringLiteral("optn"));
    optn->setGeometry(twipsRect(4800, 1560, 248, 195).adjusted(0, 0, 4, 4));
    QLabel *holyBible = makeLabel(QStringLiteral("Label14"), QStringLiteral("The Holy Bible"), twipsRect(2280, 1560, 2175, 375), area);
    holyBible->setFont(designFont(serif, 14.25));
    holyBible->setFrameShape(QFrame::Box);
    holyBible->setAlignment(Qt::AlignCenter);

    lst = new QListWidget(area);
    lst->setObjectName(QStringLiteral("lst"));
    lst->setGeometry(twipsRect(2040, 2160, 2655, 4380));
    lst->setFont(designFont(serif, 15.75));
    lst->setSelectionMode(QAbstractItemView::SingleSelection);
    // All entries share one font, so the list measures one instead of all 66.
    lst->setUniformItemSizes(true);

    makeLabel(QStringLiteral("Label30"), QStringLiteral("Book of"), twipsRect(9360, 360, 1695, 255), area)->setAlignment(Qt::AlignCenter);
    // lblbook holds the file stem; it is drawn white, under lblbk, on the window's white top.
    lblbook = new ChangeLabel(QStringLiteral("Genesis"), area);
    lblbook->setObjectName(QStringLiteral("lblbook"));
    lblbook->setGeometry(twipsRect(6795, 840, 5175, 615));
    lblbook->setFont(designFont(serif, 27.75));
    setColours(lblbook, Qt::white);
    lblbk = new ChangeLabel(QStringLiteral("Genesis"), area);
    lblbk->setObjectName(QStringLiteral("lblbk"));
    lblbk->setGeometry(twipsRect(7200, 720, 6015, 615));
    lblbk->setFont(designFont(serif, 27.75));
    lblbk->setAlignment(Qt::AlignCenter);
    lblc = new ChangeLabel(QStringLiteral("00"), area);
    lblc->setObjectName(QStringLiteral("lblc"));
    lblc->setGeometry(twipsRect(9360, 1320, 1695, 735));
    lblc->setFont(designFont(serif, 27.75));
    lblc->setAlignment(Qt::AlignCenter);
    makeLabel(QStringLiteral("Label21"), QStringLiteral("Chapter"), twipsRect(7920, 1560, 1575, 255), area);

    scr = new QScrollBar(Qt::Horizontal, area);
    scr->setObjectName(QStringLiteral("scr"));
    scr->setGeometry(twipsRect(7920, 1920, 5055, 375));
    scr->setRange(1, 1);
    scr->setSingleStep(1);
    scr->setPageStep(1);

    // The chapter is plain text (colour marks are set on it later); a plain-text view lays out
    // only the lines in sight, so even Psalm 119 shows at once.
    rtxt = new QPlainTextEdit(area);
    rtxt->setObjectName(QStringLiteral("rtxt"));
    rtxt->setGeometry(twipsRect(7560, 2400, 5535, 4455));
    rtxt->setReadOnly(true);

    // Maintenance command, placed beyond the window's right edge.
    Command12 = makeButton(QStringLiteral("Command12"), QStringLiteral("make baokschap.txt"), twipsRect(14760, 1680, 2175, 375), area);

    connect(lblbk, &ChangeLabel::changed, this, &MainWindow::lblbkChange);
    connect(lblc, &ChangeLabel::changed, this, &MainWindow::lblcChange);
    connect(scr, &QScrollBar::valueChanged, this, [this](int value) { lblc->setText(QString::number(value)); });
    connect(lst, &QListWidget::itemClicked, this, &MainWindow::lstClick);
    // Moving through the list with the keyboard chooses too; a mouse choice waits for the click.
    connect(lst, &QListWidget::currentRowChanged, this, [this] {
        if (QApplication::mouseButtons() == Qt::NoButton)
            lstClick();
    });
    connect(optk, &QRadioButton::clicked, this, [this] { selectVersion(text::Version::Kjv); });
    connect(optn, &QRadioButton::clicked, this, [this] { selectVersion(text::Version::New); });
    connect(Command12, &QPushButton::clicked, this, &MainWindow::buildChapterIndex);
}

void MainWindow::createButtonArea(QWidget *area)
{
    Picture6 = new PaintedPanel(QStringLiteral("Picture6"), twipsRect(240, 7680, 6255, 1935), QColor(0xf4, 0xe8, 0xc8),
                                QColor(0xc8, 0xa8, 0x70), area);
    Picture6->setFrameShape(QFrame::Panel);
    Picture6->setFrameShadow(QFrame::Raised);
    const QFont buttonFont = designFont(serif, 14.25);
    auto button = [&](const char *name, const char *caption, int left, int top, int width) {
        QPushButton *made = makeButton(QString::fromLatin1(name), QString::fromLatin1(caption), twipsRect(left, top, width, 330), Picture6);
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

    Picture5 = new PaintedPanel(QStringLiteral("Picture5"), twipsRect(6480, 7680, 6855, 1935), QColor(0xf4, 0xe8, 0xc8),
                                QColor(0xc8, 0xa8, 0x70), area);
    Picture5->setFrameShape(QFrame::Panel);
    Picture5->setFrameShadow(QFrame::Sunken);

    connect(Command3, &QPushButton::clicked, this, [this] { openBookmarks(true); });
    connect(Command14, &QPushButton::clicked, this, [this] {
        picp->hide();
        openNotes();
    });
    connect(Command16, &QPushButton::clicked, this, [this] { openPanel(frms, true); });
    connect(Command2, &QPushButton::clicked, this, [this] { openPanel(Picture17, true); });
    connect(Command8, &QPushButton::clicked, this, [this] { openPanel(frmc, true); });
    connect(Command17, &QPushButton::clicked, this, [this] { openPanel(frmd, true); });
    connect(Command1, &QPushButton::clicked, this, &MainWindow::exitProgram);
}

void MainWindow::createPanels(QWidget *area)
{
    struct PanelDesign
    {
        PaintedPanel **panel;
        const char *name;
        const char *title;
        QRect place;
        const char *closer;
        const char *closeCaption;
    };
    const QColor light(0xfb, 0xf3, 0xdc);
    const QColor dark(0xd9, 0xc2, 0x8e);
    const PanelDesign designs[] = {
        {&picp, "picp", "PICTURES", twipsRect(360, 240, 5895, 7215), "Command37", "Close Pictures"},
        {&frms, "frms", "TEXT SEARCH", twipsRect(800, 1800, 4935, 5295), "Command20", "Close Search"},
        {&frmc, "frmc", "CONCORDANCE", twipsRect(800, 1800, 4935, 5295), "Command9", "Close Concordance"},
        {&frmhelp, "frmhelp", "HELP", twipsRect(800, 360, 5655, 7095), "Command44", "Close"},
        {&Picture17, "Picture17", "TRIVIA", twipsRect(100, 100, 9495, 8175), "Command28", "Close"},
        {&Picture1, "Picture1", "BOOK MARKER", twipsRect(800, 1800, 4935, 5295), "Command7", "Close"},
        {&frmd, "frmd", "DICTIONARY", twipsRect(240, 360, 9615, 7215), "Command19", "Close Dictionary"},
    };
    for (const PanelDesign &design : designs) {
        auto *panel = new PaintedPanel(QString::fromLatin1(design.name), design.place, light, dark, area);
        panel->setFrameShape(QFrame::Box);
        QLabel *title = makeLabel(QString(), QString::fromLatin1(design.title), QRect(0, twipsToPixels(120), design.place.width(), twipsToPixels(375)), panel);
        title->setAlignment(Qt::AlignCenter);
        title->setFont(designFont(serif, 14.25));
        const int closeWidth = twipsToPixels(2175);
        QPushButton *close = makeButton(QString::fromLatin1(design.closer), QString::fromLatin1(design.closeCaption),
                                        QRect((design.place.width() - closeWidth) / 2, design.place.height() - twipsToPixels(615), closeWidth, twipsToPixels(375)), panel);
        if (design.panel == &picp)
            connect(close, &QPushButton::clicked, this, [this] { picp->hide(); });
        else
            connect(close, &QPushButton::clicked, this, [this, panel] { closePanel(panel); });
        panel->hide();
        *design.panel = panel;
    }

    for (int i = 0; i < 3; ++i) {
        LBLMRK[i] = makeLabel(QStringLiteral("LBLMRK(%1)").arg(i), QString(), twipsRect(600, 720 + i * 360, 3735, 315), Picture1);
        LBLMRK[i]->setFont(designFont(serif, 12));
        if (i == 0)
            setColours(LBLMRK[i], Qt::black);
        else
            setColours(LBLMRK[i], Qt::white, QColor(0x6a, 0x5a, 0x3a));
    }
    Picture2 = new MouseMoveStrip(QStringLiteral("Picture2"), twipsRect(800, 1800, 2415, 375), Picture1);
    connect(Picture2, &MouseMoveStrip::mouseMoved, this, &MainWindow::nextChapterByStrip);

    Picture23 = new FontsPanel(area);
    Picture23->hide();
    connect(Picture23, &FontsPanel::chosen, this, &MainWindow::chooseFont);
    connect(Picture23->Command36, &QPushButton::clicked, this, &MainWindow::saveFonts);
    connect(Picture23->Command24, &QPushButton::clicked, this, [this] { closePanel(Picture23); });
}

void MainWindow::createMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnufile"));
    connect(addEntry(file, QStringLiteral("xb"), QStringLiteral("&Bookmarker")), &QAction::triggered, this, [this] { openBookmarks(false); });
    connect(addEntry(file, QStringLiteral("cc0"), QStringLiteral("&Notes")), &QAction::triggered, this, &MainWindow::openNotes);
    addSeparator(file, QStringLiteral("ssss3"));
    connect(addEntry(file, QStringLiteral("cc1"), QStringLiteral("&Concordance")), &QAction::triggered, this, [this] { openPanel(frmc, false); });
    connect(addEntry(file, QStringLiteral("cc2"), QStringLiteral("&Dictionary")), &QAction::triggered, this, [this] { openPanel(frmd, false); });
    connect(addEntry(file, QStringLiteral("cc3"), QStringLiteral("Text &Search")), &QAction::triggered, this, [this] { openPanel(frms, false); });
    connect(addEntry(file, QStringLiteral("cc4"), QStringLiteral("Tri&via")), &QAction::triggered, this, [this] { openPanel(Picture17, false); });
    addSeparator(file, QStringLiteral("ttt2"));
    addSeparator(file, QStringLiteral("uls2"));
    connect(addEntry(file, QStringLiteral("xx"), QStringLiteral("E&xit")), &QAction::triggered, this, &MainWindow::exitProgram);

    text::addStoryMenu(menuBar(), this, [this](const QString &book, const QString &chapter) { quickNavigation(book, chapter); });

    QMenu *options = menuBar()->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnuoptions"));
    connect(addEntry(options, QStringLiteral("oo11"), QStringLiteral("Fonts/Desktop")), &QAction::triggered, this, [this] { openPanel(Picture23, false); });
    oo12 = addEntry(options, QStringLiteral("oo12"), QStringLiteral("Save settings on exit"));
    oo12->setCheckable(true);
    oo12->setChecked(true);

    QMenu *internet = menuBar()->addMenu(QStringLiteral("Internet"));
    internet->setObjectName(QStringLiteral("webb"));
    // The web pages open once their addresses are settled; until then the entries stay greyed.
    addEntry(internet, QStringLiteral("webb1"), QStringLiteral("Veltara"))->setEnabled(false);
    addEntry(internet, QStringLiteral("webb2"), QStringLiteral("My Main Page"))->setEnabled(false);

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("xh"));
    connect(addEntry(help, QStringLiteral("xh1"), QStringLiteral("About")), &QAction::triggered, this, &MainWindow::showAbout);
    connect(addEntry(help, QStringLiteral("xh2"), QStringLiteral("Help")), &QAction::triggered, this, [this] { openPanel(frmhelp, false); });
}

void MainWindow::startUp()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desk = screen->geometry();
        move(desk.left() + (desk.width() - twipsToPixels(windowWidth)) / 2,
             desk.top() + (desk.height() - twipsToPixels(windowHeight)) / 2);
    }

    m_dirpics = platform::resolvePath(m_dir1, QStringLiteral("pics"));
    m_dir3 = platform::resolvePath(m_dir1, QString::fromLatin1(text::kjvFolderName));
    LBLVR->setText(text::versionCaption(m_dir3, text::Version::Kjv));

    Command30->move(Command30->x(), Command30->y() + twipsToPixels(50));
    shell::ensureSettingsFile(m_dir1);
    setfonts();
    lst->blockSignals(true);
    lst->addItems(text::bookTable());
    lst->blockSignals(false);
    for (QLabel *label : LBLMRK)
        label->setText(QString());

    Picture23->setFaces(m_services.printer->fontNames());
    Picture23->setSizes({QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("18")});
    Picture23->setStyles({QStringLiteral("Regular"), QStringLiteral("Italic"), QStringLiteral("Bold"), QStringLiteral("Bold Italic")});

    fullNavigation(QStringLiteral("Genesis"), QStringLiteral("1"));
    getchaps();
    getchappic();
    alnpics();
}

text::Version MainWindow::version() const
{
    return optk->isChecked() ? text::Version::Kjv : text::Version::New;
}

void MainWindow::fullNavigation(const QString &book, const QString &chapter)
{
    lblbook->setText(QString());
    lblbk->setText(book);
    lblbook->setText(book);
    lblc->setText(QString());
    lblc->setText(chapter);
}

void MainWindow::quickNavigation(const QString &book, const QString &chapter)
{
    lblc->setText(QString());
    lblbk->setText(book);
    lblbook->setText(book);
    lblc->setText(chapter);
}

void MainWindow::lblbkChange()
{
    if (lblbk->text().isEmpty() || lblc->text().isEmpty() || lblc->text() == QLatin1String("00"))
        return;
    if (frms->isHidden())
        setScrValue(1);
    getchaps();
    getchappic();
    alnpics();
}

void MainWindow::lblcChange()
{
    if (lblc->text().isEmpty() || lblbook->text().isEmpty())
        return;
    loadChapter();
}

void MainWindow::loadChapter()
{
    const int chapter = platform::leadingNumber(lblc->text());
    const auto bookLines = m_books.read(m_dir3, lblbook->text(), version());
    rtxt->document()->setPlainText(bookLines ? text::cutChapter(*bookLines, chapter).join(u'\n') : QString());
    LBLMRK[2]->setText(lblc->text());
    setScrValue(chapter);
    chapterpic();
}

void MainWindow::setScrValue(int value)
{
    if (value >= scr->minimum() && value <= scr->maximum())
        scr->setValue(value);
}

void MainWindow::getchaps()
{
    const auto count = text::chapterCount(m_dir1, lblbk->text());
    if (count && *count >= scr->minimum())
        scr->setMaximum(*count);
    setScrValue(platform::leadingNumber(lblc->text()));
}

void MainWindow::getchappic() {}
void MainWindow::alnpics() {}
void MainWindow::chapterpic() {}

void MainWindow::lstClick()
{
    const QList<QListWidgetItem *> selected = lst->selectedItems();
    if (selected.isEmpty())
        return;
    WaitCursor wait;
    fullNavigation(selected.first()->text(), QStringLiteral("1"));
}

void MainWindow::selectVersion(text::Version chosen)
{
    const bool kjv = chosen == text::Version::Kjv;
    m_dir3 = platform::resolvePath(m_dir1, QString::fromLatin1(kjv ? text::kjvFolderName : text::newFolderName));
    LBLVR->setText(text::versionCaption(m_dir3, chosen));
    lblc->setText(QString());
    lblc->setText(QStringLiteral("1"));
}

void MainWindow::nextChapterByStrip()
{
    lblc->setText(QString::number(platform::leadingNumber(lblc->text()) + 1));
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

void MainWindow::reporterr(int number)
{
    m_services.dialogs->message(shell::errorReportText(number, m_dir1), programTitle);
    m_services.beeper->beep();
}

void MainWindow::openPanel(QWidget *panel, bool fromButton)
{
    if (fromButton)
        picp->hide();
    panel->show();
    panel->raise();
    if (fromButton)
        lockbtns();
}

void MainWindow::closePanel(QWidget *panel)
{
    panel->hide();
    unlockbtns();
}

void MainWindow::openBookmarks(bool fromButton)
{
    if (fromButton)
        picp->hide();
    Picture1->show();
    Picture1->raise();
    LBLMRK[1]->setText(lblbook->text());
    LBLMRK[2]->setText(lblc->text());
    if (fromButton)
        lockbtns();
}

void MainWindow::openNotes()
{
    if (!m_notes) {
        const QRect place = twipsRect(0, 0, 7000, 6000);
        m_notes = new PaintedPanel(QStringLiteral("Form3"), place, QColor(0xfb, 0xf3, 0xdc), QColor(0xd9, 0xc2, 0x8e), nullptr);
        m_notes->setWindowFlags(Qt::Window);
        m_notes->setWindowTitle(QStringLiteral("Notes"));
        m_notes->setFixedSize(place.size());
    }
    m_notes->show();
    m_notes->raise();
}

void MainWindow::showAbout()
{
    m_services.dialogs->message(
        QStringLiteral("Veltara 2\n\nRead the King James Version and the World English Bible, search them, "
                       "and keep your bookmarks and study notes.\n\nFor news of the program, see the Internet menu."),
        programTitle);
}

void MainWindow::chooseFont()
{
    Picture23->seefont();
    setfont();
}

void MainWindow::saveFonts()
{
    if (!shell::writeSettings(m_dir1, Picture23->choice()))
        m_services.dialogs->message(QStringLiteral("The font settings could not be saved in ") + m_dir1, programTitle);
    setfonts();
}

void MainWindow::setfonts()
{
    const auto saved = shell::readSettings(m_dir1);
    if (!saved)
        return;
    Picture23->setChoice(*saved);
    Picture23->seefont();
    QFont font = rtxt->font();
    font.setFamily(saved->name);
    rtxt->setFont(font);
    const auto points = shell::fontPointSize(saved->size);
    if (!points)
        return;
    font.setPointSizeF(*points);
    shell::applyFontStyle(font, saved->style);
    rtxt->setFont(font);
}

void MainWindow::setfont()
{
    const shell::FontChoice wanted = Picture23->choice();
    QFont font = rtxt->font();
    font.setFamily(wanted.name);
    if (const auto points = shell::fontPointSize(wanted.size))
        font.setPointSizeF(*points);
    shell::applyFontStyle(font, wanted.style);
    rtxt->setFont(font);
}

void MainWindow::buildChapterIndex()
{
    WaitCursor wait;
    QStringList books;
    for (int i = 0; i < lst->count(); ++i)
        books.append(lst->item(i)->text());
    text::buildChapterIndex(m_dir1, books);
}

void MainWindow::exitProgram()
{
    if (oo12->isChecked())
        shell::writeSettings(m_dir1, Picture23->choice());
    endProgram();
}

void MainWindow::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    // Every window of the program goes away with the main window.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != this && window->isWindow())
            window->hide();
    }
    hide();
    Q_EMIT programEnded();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The close box ends the program without saving the settings.
    event->accept();
    endProgram();
}

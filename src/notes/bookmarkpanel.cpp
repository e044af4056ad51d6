/*
 * Runs the panel in which named reading positions are listed, shown, opened, saved and deleted.
 * Clicking a list entry reads its file into the three labels; Open then works from those labels,
 * while Delete works from the list's selection. New and Update take the book and chapter from the
 * reading area, not from the labels. The chapter label also follows the reading area by signal, so
 * a chapter shown from a bookmark is replaced as soon as another one loads.
 */
#include "bookmarkpanel.h"
#include "platform/programtitle.h"

#include "names.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "text/featurecontext.h"
#include "text/readingarea.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using platform::twipsRect;
using platform::twipsToPixels;

namespace {

using platform::programTitle;
// Fills the %1 in nameFaultText(), as in "A bookmark name cannot be made of dots alone."
const QString bookmarkKind = QStringLiteral("bookmark");
// Used for listing only. bookmarkFile() spells the same extension itself, so the two must change
// together or saved bookmarks would not be listed. listedFile() also counts on its length of four
// characters.
const QString bookmarkExtension = QStringLiteral(".bkm");

} // namespace

BookmarkPanel::BookmarkPanel(const text::FeatureContext &context, QWidget *parent)
    : FeaturePanel(QStringLiteral("Picture1"), twipsRect(800, 1800, 4935, 5295), QColor(0xfb, 0xf3, 0xdc),
                   QColor(0xd9, 0xc2, 0x8e), parent),
      m_reading(context.reading), m_dataFolder(context.dataFolder), m_services(context.services)
{
    setFrameShape(QFrame::Box);
    // Must come first: refreshFiles() fills File1 and the chapter handler writes to LBLMRK[2], and
    // both pointers are null until the controls exist.
    createControls();
    refreshFiles();
    // Whatever moved the reader, the chapter label follows the chapter shown.
    connect(m_reading, &text::ReadingArea::chapterLoaded, this, [this] { LBLMRK[2]->setText(m_reading->chapter()); });
}

BookmarkPanel::~BookmarkPanel() = default;

void BookmarkPanel::createControls()
{
    const QString serif = QStringLiteral("Times New Roman");
    QLabel *title = makeLabel(QString(), QStringLiteral("BOOK MARKER"), QRect(0, twipsToPixels(120), width(), twipsToPixels(375)), this);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(designFont(serif, 14.25));

    const char *captions[3] = {"Name", "Book", "Chapter"};
    // Rows lie 390 twips apart, so the tops are 600, 990 and 1380. The index is also the meaning
    // of each label in the rest of the class: 0 name, 1 book, 2 chapter.
    for (int i = 0; i < 3; ++i) {
        QLabel *caption = makeLabel(QString(), QString::fromLatin1(captions[i]), twipsRect(240, 600 + i * 390, 1080, 330), this);
        caption->setFont(designFont(serif, 10));
        LBLMRK[i] = makeLabel(QStringLiteral("LBLMRK(%1)").arg(i), QString(), twipsRect(1320, 600 + i * 390, 3375, 330), this);
        LBLMRK[i]->setFont(designFont(QStringLiteral("MS Sans Serif"), 12));
        LBLMRK[i]->setIndent(twipsToPixels(60));
        if (i == 0)
            setColours(LBLMRK[i], Qt::black);
        else
            setColours(LBLMRK[i], Qt::white, QColor(0x6a, 0x5a, 0x3a));
    }

    Picture2 = new MouseMoveStrip(QStringLiteral("Picture2"), twipsRect(800, 1800, 2415, 375), this);
    Picture2->setToolTip(QStringLiteral("Each move of the mouse over this bar shows the next chapter, up to the book's last chapter"));
    // The strip drives the reading area directly. The chapter label is not set here but follows
    // through chapterLoaded.
    connect(Picture2, &MouseMoveStrip::mouseMoved, m_reading, &text::ReadingArea::nextChapter);

    File1 = new QListWidget(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setAccessibleName(QStringLiteral("Bookmarks"));
    File1->setGeometry(twipsRect(240, 2295, 4455, 1815));
    File1->setFont(designFont(QStringLiteral("MS Sans Serif"), 12));
    // The slot takes no argument, so Qt drops the clicked item and chooseBookmark() asks the list
    // for its selection instead.
    connect(File1, &QListWidget::itemClicked, this, &BookmarkPanel::chooseBookmark);

    Command5 = makeButton(QStringLiteral("Command5"), QStringLiteral("Open"), twipsRect(240, 4230, 1065, 375), this);
    Command6 = makeButton(QStringLiteral("Command6"), QStringLiteral("Update"), twipsRect(1370, 4230, 1065, 375), this);
    Command10 = makeButton(QStringLiteral("Command10"), QStringLiteral("New"), twipsRect(2500, 4230, 1065, 375), this);
    Command11 = makeButton(QStringLiteral("Command11"), QStringLiteral("Delete"), twipsRect(3630, 4230, 1065, 375), this);
    // Centred by hand from the panel's width. The top lies 615 twips above the bottom edge and the
    // button is 375 high, which leaves 240 below it, the same as the margin at the left of the
    // list.
    const int closeWidth = twipsToPixels(2175);
    Command7 = makeButton(QStringLiteral("Command7"), QStringLiteral("Close"),
                          QRect((width() - closeWidth) / 2, height() - twipsToPixels(615), closeWidth, twipsToPixels(375)), this);
    connect(Command5, &QPushButton::clicked, this, &BookmarkPanel::openBookmark);
    connect(Command6, &QPushButton::clicked, this, &BookmarkPanel::updateBookmark);
    connect(Command10, &QPushButton::clicked, this, &BookmarkPanel::newBookmark);
    connect(Command11, &QPushButton::clicked, this, &BookmarkPanel::deleteBookmark);
    connect(Command7, &QPushButton::clicked, this, &FeaturePanel::closed);
}

bool BookmarkPanel::prepare(bool)
{
    // The folder is read again on each opening, because files may have come or gone while the
    // panel was closed. The argument is not used, and the panel never refuses to open.
    refreshFiles();
    LBLMRK[1]->setText(m_reading->bookStem());
    LBLMRK[2]->setText(m_reading->chapter());
    return true;
}

void BookmarkPanel::setBookmark(const notes::Bookmark &bookmark)
{
    LBLMRK[0]->setText(bookmark.name);
    LBLMRK[1]->setText(bookmark.book);
    LBLMRK[2]->setText(bookmark.chapter);
}

notes::Bookmark BookmarkPanel::bookmark() const
{
    return {LBLMRK[0]->text(), LBLMRK[1]->text(), LBLMRK[2]->text()};
}

void BookmarkPanel::refreshFiles()
{
    // Clearing also drops the selection, so after a refresh selectedEntry() gives an empty text
    // until an entry is chosen again.
    File1->clear();
    File1->addItems(notes::listFiles(m_dataFolder, bookmarkExtension));
}

QString BookmarkPanel::selectedEntry() const
{
    // The entry is the whole file name with its extension, as listFiles() returned it, which is
    // the form listedFile() expects.
    const QList<QListWidgetItem *> selected = File1->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void BookmarkPanel::tell(const QString &text)
{
    m_services.dialogs->message(text, programTitle);
}

// A bookmark that cannot be read leaves the labels as they were.
void BookmarkPanel::chooseBookmark()
{
    const QString entry = selectedEntry();
    if (entry.isEmpty())
        return;
    const notes::NamedFile file = notes::listedFile(m_dataFolder, entry);
    // Each step yields nothing once an earlier one has failed, so the parser sees only bytes that
    // were really read and setBookmark() gets only a complete record.
    const auto bytes = file.ok() ? platform::readBytes(file.path) : std::nullopt;
    if (const auto read = bytes ? notes::parseBookmark(*bytes) : std::nullopt)
        setBookmark(*read);
}

// The reading area moves to the bookmarked chapter, refreshing the book when it is another.
void BookmarkPanel::openBookmark()
{
    const QString chapter = LBLMRK[2]->text();
    // The labels hold whatever the file held, or nothing before a first choice, so they are
    // checked here before the reader moves. From here on the checked place is used, not the label
    // texts.
    const auto place = notes::bookmarkPlace(LBLMRK[1]->text(), chapter);
    if (!place) {
        tell(QStringLiteral("The bookmark does not name a chapter of a book of the Bible: %1 %2").arg(LBLMRK[1]->text(), chapter));
        return;
    }
    m_reading->openBookmark(place->book, place->chapter);
    // Sent only after a move; a refused place leaves the panel open with its labels unchanged.
    Q_EMIT closed();
}

bool BookmarkPanel::writeBookmark(const QString &path, const notes::Bookmark &bookmark)
{
    // A bookmark whose texts cannot form a record is turned down before the disk is touched, so an
    // existing file of that name keeps its content.
    const auto record = notes::bookmarkRecord(bookmark);
    platform::FileError why = platform::FileError::WriteFailed;
    if (record && platform::replaceFile(path, *record, &why))
        return true;
    QString text = QStringLiteral("The bookmark could not be saved in ") + m_dataFolder;
    // The reason is added only when replaceFile() was tried; without a record, `why` still holds
    // its starting value and would say nothing true about the disk.
    if (record)
        text += QStringLiteral(". ") + platform::describe(why, path);
    tell(text);
    return false;
}

// Stores the current reading position under the name shown; the labels stay as they are.
void BookmarkPanel::updateBookmark()
{
    // The name label goes through the typing rules again. A name they already produced comes out
    // the same, since it holds no quotes, slashes or outer blanks any more.
    const notes::NamedFile file = notes::bookmarkFile(m_dataFolder, LBLMRK[0]->text());
    if (!file.ok())
        tell(notes::nameFaultText(file.fault, bookmarkKind));
    else
        writeBookmark(file.path, {file.name, m_reading->book(), m_reading->chapter()});
    refreshFiles();
}

void BookmarkPanel::newBookmark()
{
    // The suggested name is today's date written with hyphens, because applyNameRules() would turn
    // slashes into apostrophes.
    const QString answer = m_services.dialogs->input(QStringLiteral("Enter a name for bookmark"), QStringLiteral("Enter Name"),
                                                     m_services.clock->today().toString(QStringLiteral("MM - dd - yy")));
    const notes::NamedFile file = notes::bookmarkFile(m_dataFolder, answer);
    // A blank answer ends quietly. It has to be caught here, since nameFault() finds no fault in
    // an empty name and ok() would be true.
    if (file.name.isEmpty())
        return;
    if (!file.ok()) {
        tell(notes::nameFaultText(file.fault, bookmarkKind));
        return;
    }
    // The question is put only when the file exists, and a refusal leaves that file as it is.
    if (QFileInfo::exists(file.path)
        && !m_services.dialogs->ask(QStringLiteral("A bookmark named %1 exists already. Do you want to replace it?").arg(file.name),
                                    QStringLiteral("Enter Name")))
        return;
    // Uses the name after the rules, so the record, the file name and the label agree even when
    // the typed text was changed.
    const notes::Bookmark made{file.name, m_reading->book(), m_reading->chapter()};
    // writeBookmark() has already told the user why it failed; the labels keep the earlier
    // bookmark.
    if (!writeBookmark(file.path, made))
        return;
    refreshFiles();
    setBookmark(made);
}

void BookmarkPanel::deleteBookmark()
{
    const QString entry = selectedEntry();
    if (!entry.isEmpty()) {
        const notes::NamedFile file = notes::listedFile(m_dataFolder, entry);
        if (file.ok())
            platform::removeFile(file.path);
    }
    // Runs whether or not a file was removed, so the list shows what the folder now holds.
    refreshFiles();
}

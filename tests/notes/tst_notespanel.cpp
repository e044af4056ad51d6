/*
 * Drives the whole main window on temporary folders and checks the bookmark panel, the Notes
 * window and the print page by clicking their controls. A Program holds the window and its fake
 * services; a test queues the answers to coming dialogs before the click that raises them, then
 * compares labels, files and recorded messages. NotesParts opens the Notes window through the main
 * window and points it at the notes folder. The data folder is built once and shared, so bookmarks
 * and notes are cleared before each test row.
 */
#include "fakeservices.h"
#include "fixture.h"
#include "concordance/builderframe.h"
#include "windowparts.h"
#include "notes/bookmarks.h"
#include "notes/folderlist.h"
#include "notes/notefile.h"
#include "notes/printpagewindow.h"
#include "platform/changelabel.h"
#include "platform/qtservices.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "shell/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace notes;

namespace {

// The fake dialogs, also keeping the default answers the input box proposed.
struct Dialogs final : platform::Dialogs
{
    // Does the real work: it hands out the queued answers and records what was shown. Questions
    // and choices count as messages here, while input boxes do not, so a test that creates a note
    // without trouble expects no message.
    FakeDialogs fake;
    QStringList defaults;
    void message(const QString &text, const QString &title) override { fake.message(text, title); }
    bool ask(const QString &text, const QString &title) override { return fake.ask(text, title); }
    int choose(const QString &text, const QString &title, const QStringList &choices) override
    {
        return fake.choose(text, title, choices);
    }
    QString input(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        // Recorded before the call is passed on, so the list also tells how many times an input
        // box was opened.
        defaults.append(defaultText);
        return fake.input(prompt, title, defaultText);
    }
};

template <typename T>
T *named(QWidget *window, const char *name)
{
    return WindowParts::find<T>(window, name);
}

// Finds a window by its object name, hidden ones included. A window that was not created yet ends
// the whole test program, so the click that opens it has to come first.
QWidget *topLevel(const char *name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->objectName() == QLatin1String(name))
            return top;
    }
    qFatal("no window named %s", name);
}

// A click on a list entry, as the user makes it.
void chooseEntry(QListWidget *list, const QString &entry)
{
    const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
    // A failed check returns from this helper alone: the test is marked as failed, but its caller
    // goes on with the next line.
    QVERIFY2(found.size() == 1, qPrintable(entry));
    // Making the entry current does not send itemClicked, so the signal is sent by hand
    // afterwards. Delete works on the selected entry and needs the first step; loading hangs on
    // the second.
    list->setCurrentItem(found.first());
    Q_EMIT list->itemClicked(found.first());
}

// The whole program on a data folder, with fake services.
struct Program
{
    // The order of these members matters. They are destroyed from last to first, so the parts
    // finder goes before the window, and the window before the fakes it was handed.
    Dialogs dialogs;
    FakeServices fakes;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<WindowParts> ui;

    explicit Program(const QString &dataFolder)
    {
        // The fake services are taken as a set and their dialogs replaced by the recording ones.
        // The window is given the address of this object's member, so a Program has to stay in
        // place while its window lives.
        platform::Services services = fakes.services();
        services.dialogs = &dialogs;
        window = std::make_unique<MainWindow>(services, dataFolder);
        ui = std::make_unique<WindowParts>(window.get());
        window->show();
    }
    FakeDialogs &fake() { return dialogs.fake; }
    template <typename T> T *child(const char *name) const { return named<T>(window.get(), name); }
    void click(const char *name) const { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // The three labels of the bookmark panel in the order of a bookmark record: name, book,
    // chapter.
    QStringList marks() const
    {
        return {child<QLabel>("LBLMRK(0)")->text(), child<QLabel>("LBLMRK(1)")->text(), child<QLabel>("LBLMRK(2)")->text()};
    }
    QStringList bookmarkEntries() const
    {
        QStringList entries;
        auto *list = child<QListWidget>("File1");
        for (int i = 0; i < list->count(); ++i)
            entries.append(list->item(i)->text());
        return entries;
    }
    // Texts of messages, questions and choices in the order they came up, without their titles.
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const auto &message : dialogs.fake.messages)
            texts.append(message.text);
        return texts;
    }
};

// The Notes window's controls, opened from the main window on a notes folder.
struct NotesParts
{
    QWidget *form;
    ChangeLabel *lblname;
    QTextEdit *txthelp;
    QLabel *lblc;
    FolderList *Dir1;
    QListWidget *File1;
    QWidget *picopen;

    NotesParts(Program &program, const QString &folder)
    {
        // The click has to come before the search, since it is what opens the window. On a first
        // opening it also raises the hint about opening or creating a file, which is why many
        // tests clear the messages after building this object.
        program.click("Command14");
        form = topLevel("Form3");
        lblname = named<ChangeLabel>(form, "lblname");
        txthelp = named<QTextEdit>(form, "txthelp");
        lblc = named<QLabel>(form, "lblc");
        Dir1 = named<FolderList>(form, "Dir1");
        File1 = named<QListWidget>(form, "File1");
        picopen = named<QWidget>(form, "picopen");
        // Moves the chooser to the test's folder, so the file list, loading and saving work there.
        Dir1->setPath(folder);
    }
    void click(const char *name) const { QTest::mouseClick(named<QPushButton>(form, name), Qt::LeftButton); }
    void trigger(const char *name) const { named<QAction>(form, name)->trigger(); }
    void choose(const QString &entry) const { chooseEntry(File1, entry); }
    // The window's own mark for unsaved changes: this label reads "c" while the text differs from
    // what was loaded or saved.
    bool altered() const { return lblc->text() == QLatin1String("c"); }
};

// Tests add the note's name and a question mark: for the note A the text ends in "A?".
const QString alteredQuestion = QStringLiteral("File has been altered. Do you want to save changes to the file: ");

} // namespace

class TestNotesPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void bookmarkJump();
    void newBookmark_data();
    void newBookmark();
    void updateAndDelete();
    void badBookmarkFiles_data();
    void badBookmarkFiles();
    void bookmarksInReadOnlyFolder();
    void builderLookupFillsTheLabels();
    void longNames_data();
    void longNames();
    void listedEntries_data();
    void listedEntries();
    void noteSavedLoadedSavedAgain();
    void failedSave_data();
    void failedSave();
    void saveOnFullDisk();
    void choosingAnotherNote_data();
    void choosingAnotherNote();
    void exitWithAlteredNote_data();
    void exitWithAlteredNote();
    void createOnExistingName();
    void unreadableNote_data();
    void unreadableNote();
    void oddNotes_data();
    void oddNotes();
    void noteChangedOnDisk_data();
    void noteChangedOnDisk();
    void firstSaveOverAnEarlierNote_data();
    void firstSaveOverAnEarlierNote();
    void noteKeepsEveryCharacter_data();
    void noteKeepsEveryCharacter();
    void closeBoxAndDelete();
    void chooserFollowsTheFolder();
    void printNote_data();
    void printNote();
    void printPage_data();
    void printPage();
    void printToPdf();

private:
    // Folder with the program's data, filled once in initTestCase. Tests put their bookmark files
    // beside that data.
    QTemporaryDir m_data;
    // Folder for notes, emptied and made again before each row. Its path stays the same
    // throughout.
    QTemporaryDir m_notes;
};

// Runs once before the first test, so what it builds must not be changed by a test, apart from the
// bookmark files that init removes.
void TestNotesPanel::initTestCase()
{
    fixture::makeDataFolder(m_data.path());
}

// Runs before each row of each test. Without it, a bookmark or note left by one row would show up
// in the lists that the next one compares.
void TestNotesPanel::init()
{
    // Joined by hand: QDir takes a name starting with ':' for a resource.
    for (const QString &entry : listFiles(m_data.path(), ".bkm"))
        QFile::remove(m_data.path() + u'/' + entry);
    QDir notes(m_notes.path());
    notes.removeRecursively();
    // The folder itself went with its contents in the line above, so it is made again under the
    // same path.
    notes.mkpath(".");
}

void TestNotesPanel::bookmarkJump()
{
    fixture::writeFile(m_data.path(), "Exodus five.bkm", "\"Exodus five\",\"Exodus\",\"5\"\r\n");
    Program p(m_data.path());
    // The reader has to be somewhere other than the bookmark's chapter, or the jump to Exodus 5
    // could not be told from staying put.
    p.ui->reading->fullNavigation("Genesis", "3");
    p.click("Command3");
    // Opening the panel takes the book and chapter from the reader and leaves the name empty until
    // a bookmark is chosen or made.
    QCOMPARE(p.marks(), (QStringList{"", "Genesis", "3"}));
    chooseEntry(p.child<QListWidget>("File1"), "Exodus five.bkm");
    QCOMPARE(p.marks(), (QStringList{"Exodus five", "Exodus", "5"}));
    QCOMPARE(p.ui->lblc->text(), QStringLiteral("3")); // choosing does not move the reader
    p.click("Command5");
    QCOMPARE(p.ui->lblbk->text(), QStringLiteral("Exodus"));
    QCOMPARE(p.ui->lblbook->text(), QStringLiteral("Exodus"));
    QCOMPARE(p.ui->lblc->text(), QStringLiteral("5"));
    QVERIFY(p.ui->rtxt->toPlainText().contains(fixture::verseText("Exodus", 5, 1)));
    // The scroll bar runs over the chapters of the book: 40 for Exodus, and it stands at the
    // chapter opened.
    QCOMPARE(p.ui->scr->maximum(), 40);
    QCOMPARE(p.ui->scr->value(), 5);
    QCOMPARE(p.marks().at(2), QStringLiteral("5"));
    // A successful opening puts the panel away and leaves its button ready for the next use.
    QVERIFY(p.child<QWidget>("Picture1")->isHidden());
    QVERIFY(p.child<QPushButton>("Command3")->isEnabled());
    // The chapter label follows the reader; Open then returns to that chapter of the book.
    p.ui->reading->showChapter("7");
    QCOMPARE(p.marks().at(2), QStringLiteral("7"));
    // Open goes by the labels, not by a stored bookmark. The panel opens with Ruth and 1; changing
    // only the book label to Exodus makes the target Exodus 1.
    p.ui->reading->fullNavigation("Ruth", "1");
    p.click("Command3");
    p.child<QLabel>("LBLMRK(1)")->setText("Exodus");
    p.click("Command5");
    QCOMPARE(p.ui->lblbk->text() + u' ' + p.ui->lblc->text(), QStringLiteral("Exodus 1"));
    QVERIFY(p.fake().messages.isEmpty());
}

void TestNotesPanel::newBookmark_data()
{
    QTest::addColumn<QString>("existing"); // a bookmark file there before
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("name"); // the new name label; empty when New changed nothing
    // Counts questions as well as errors: both rows with an existing name expect 1 for the
    // question whether to replace it.
    QTest::addColumn<int>("messages");

    QTest::newRow("new name") << "" << "Psalm day" << false << QStringList{"Psalm day.bkm"} << "Psalm day" << 0;
    QTest::newRow("double quotes") << "" << "\"go\"" << false << QStringList{"''go''.bkm"} << "''go''" << 0;
    QTest::newRow("slashes") << "" << "a/b\\c" << false << QStringList{"a'b'c.bkm"} << "a'b'c" << 0;
    QTest::newRow("climbing out stays in") << "" << "../../x" << false << QStringList{"..'..'x.bkm"} << "..'..'x" << 0;
    // The file system of the test takes these marks. The leading colon is the reason paths are
    // joined by hand in this test and in init, as QDir would take such a name for a resource.
    QTest::newRow("marks other systems refuse") << "" << ":*?<>|" << false << QStringList{":*?<>|.bkm"} << ":*?<>|" << 0;
    // An empty answer is what a cancelled input box gives, so nothing is made and nothing is said.
    // An answer of blanks is treated the same way.
    QTest::newRow("cancel") << "" << "" << false << QStringList{} << "" << 0;
    QTest::newRow("blanks only") << "" << "  " << false << QStringList{} << "" << 0;
    QTest::newRow("a tab inside") << "" << "a\tb" << false << QStringList{} << "" << 1;
    QTest::newRow("dots") << "" << ".." << false << QStringList{} << "" << 1;
    // With the ending .bkm the name comes to 304 bytes, so this row fails at writing and brings
    // one message.
    QTest::newRow("too long for the file system") << "" << QString(300, u'n') << false << QStringList{} << "" << 1;
    // The file keeps the spelling it has on disk, Psalm Day.bkm, while the label and the new
    // record take the name as typed.
    QTest::newRow("existing name, replaced") << "Psalm Day.bkm" << "psalm day" << true << QStringList{"Psalm Day.bkm"}
                                             << "psalm day" << 1;
    QTest::newRow("existing name, kept") << "Psalm Day.bkm" << "psalm day" << false << QStringList{"Psalm Day.bkm"} << "" << 1;
}

void TestNotesPanel::newBookmark()
{
    QFETCH(QString, existing);
    QFETCH(QString, answer);
    QFETCH(bool, replace);
    QFETCH(QStringList, entries);
    QFETCH(QString, name);
    QFETCH(int, messages);
    const QByteArray old = "\"Psalm Day\",\"Psalms\",\"23\"\r\n";
    if (!existing.isEmpty())
        fixture::writeFile(m_data.path(), existing, old);
    Program p(m_data.path());
    p.ui->reading->fullNavigation("Ruth", "2");
    p.click("Command3");
    p.fake().inputs.enqueue(answer);
    // Queued in every row, but drawn only when the name exists and the question comes up.
    p.fake().answers.enqueue(replace);
    p.click("Command10");
    // A list of one entry also proves that a refused name does not open the input box a second
    // time.
    QCOMPARE(p.dialogs.defaults, QStringList{"12 - 18 - 26"});
    QCOMPARE(p.bookmarkEntries(), entries);
    QCOMPARE(p.fake().messages.size(), messages);
    if (name.isEmpty()) {
        // When nothing was made, the labels must still show what the panel took from the reader on
        // opening: no name, Ruth, 2.
        QCOMPARE(p.marks(), (QStringList{"", "Ruth", "2"}));
        if (!existing.isEmpty())
            QCOMPARE(fixture::fileBytes(QDir(m_data.path()).filePath(existing)), old);
        return;
    }
    QCOMPARE(p.marks(), (QStringList{name, "Ruth", "2"}));
    // One record, read back as written.
    QCOMPARE(fixture::fileBytes(m_data.path() + u'/' + entries.first()), bookmarkRecord({name, "Ruth", "2"}).value());
}

// Follows one panel through Update and Delete, with the reader, the labels and the files
// deliberately out of step, so that each check shows which of them a button uses.
void TestNotesPanel::updateAndDelete()
{
    // The second record is there to be lost: Update writes the file anew with a single record, as
    // the comparison further down shows.
    fixture::writeFile(m_data.path(), "Psalm day.bkm", "\"Psalm day\",\"Psalms\",\"23\"\r\n\"second\",\"Ruth\",\"1\"\r\n");
    Program p(m_data.path());
    p.click("Command3");
    // With no name yet, Update stores the position under the empty name.
    p.click("Command6");
    QCOMPARE(p.bookmarkEntries(), (QStringList{".bkm", "Psalm day.bkm"}));
    QCOMPARE(fixture::fileBytes(m_data.filePath(".bkm")), QByteArray("\"\",\"Genesis\",\"1\"\r\n"));
    chooseEntry(p.child<QListWidget>("File1"), "Psalm day.bkm");
    QCOMPARE(p.marks(), (QStringList{"Psalm day", "Psalms", "23"}));
    // Update writes the reader's position, not the labels, and leaves the labels alone.
    p.ui->reading->fullNavigation("Ruth", "2");
    // Moving the reader changes the chapter label alone. The labels now read Psalms 2 while the
    // reader is at Ruth 2, and that difference is what the next Update is tested on.
    QCOMPARE(p.marks(), (QStringList{"Psalm day", "Psalms", "2"}));
    p.click("Command6");
    QCOMPARE(fixture::fileBytes(m_data.filePath("Psalm day.bkm")), QByteArray("\"Psalm day\",\"Ruth\",\"2\"\r\n"));
    QCOMPARE(p.marks(), (QStringList{"Psalm day", "Psalms", "2"}));
    // Delete with nothing selected deletes nothing; then the selected file goes, the labels stay.
    p.child<QListWidget>("File1")->clearSelection();
    p.click("Command11");
    QCOMPARE(p.bookmarkEntries().size(), 2);
    // Entries are sorted, .bkm before Psalm day.bkm, so row 1 is the named bookmark.
    p.child<QListWidget>("File1")->setCurrentRow(1);
    p.click("Command11");
    QCOMPARE(p.bookmarkEntries(), QStringList{".bkm"});
    QCOMPARE(p.marks(), (QStringList{"Psalm day", "Psalms", "2"}));
    QVERIFY(p.fake().messages.isEmpty());
}

void TestNotesPanel::badBookmarkFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("marks"); // after choosing it
    // Whether Open leads to a chapter afterwards. It is true for files that cannot be read,
    // because the labels then still hold Ruth 2 from the opening of the panel.
    QTest::addColumn<bool>("opens");

    const QStringList untouched{"", "Ruth", "2"};
    QTest::newRow("empty file") << QByteArray() << untouched << true;
    QTest::newRow("one field") << QByteArray("\"x\"\r\n") << untouched << true;
    // The record is well formed, so its fields reach the labels. The book is checked against the
    // table only when Open is pressed.
    QTest::newRow("book outside the table") << QByteArray("\"x\",\"Narnia\",\"3\"\r\n") << QStringList{"x", "Narnia", "3"} << false;
    QTest::newRow("a path for a book") << QByteArray("\"x\",\"../../etc/passwd\",\"1\"\r\n")
                                       << QStringList{"x", "../../etc/passwd", "1"} << false;
    QTest::newRow("chapter abc") << QByteArray("\"x\",\"Exodus\",\"abc\"\r\n") << QStringList{"x", "Exodus", "abc"} << false;
}

// A bookmark that cannot be read changes nothing; one that names no chapter of the Bible is
// refused with a message and the reader stays where it is.
void TestNotesPanel::badBookmarkFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, marks);
    QFETCH(bool, opens);
    fixture::writeFile(m_data.path(), "bad.bkm", bytes);
    Program p(m_data.path());
    p.ui->reading->fullNavigation("Ruth", "2");
    p.click("Command3");
    chooseEntry(p.child<QListWidget>("File1"), "bad.bkm");
    QCOMPARE(p.marks(), marks);
    p.click("Command5");
    // The panel is hidden after a jump and stays up after a refusal, so its state has to match the
    // column.
    QCOMPARE(p.child<QWidget>("Picture1")->isHidden(), opens);
    QCOMPARE(p.fake().messages.size(), opens ? 0 : 1);
    if (!opens)
        QCOMPARE(p.ui->lblbk->text() + u' ' + p.ui->lblc->text(), QStringLiteral("Ruth 2"));
}

void TestNotesPanel::bookmarksInReadOnlyFolder()
{
    const QByteArray kept = "\"Psalm day\",\"Psalms\",\"23\"\r\n";
    fixture::writeFile(m_data.path(), "Psalm day.bkm", kept);
    Program p(m_data.path());
    p.click("Command3");
    // Taken before the folder is locked. Comparing it at the end shows that failed saves leave no
    // extra file behind, hidden ones included.
    const QStringList entries = QDir(m_data.path()).entryList(QDir::AllEntries | QDir::Hidden);
    fixture::ReadOnlyFolder readOnly(m_data.path());
    // Some processes, such as those run by root, write regardless of a folder's mode. The failures
    // expected below would not happen there, so the test is skipped.
    if (readOnly.writable())
        QSKIP("this process can write into read-only folders");
    const QString failed = QStringLiteral("The bookmark could not be saved in %1. %2")
                               .arg(m_data.path(), platform::describe(platform::FileError::NoAccess));
    p.fake().inputs.enqueue("Mine");
    p.click("Command10");
    QCOMPARE(p.messageTexts(), QStringList{failed});
    // New changes the labels only after the file is written; after the failure the name is still
    // empty.
    QCOMPARE(p.marks(), (QStringList{"", "Genesis", "1"}));
    chooseEntry(p.child<QListWidget>("File1"), "Psalm day.bkm");
    QCOMPARE(p.marks(), (QStringList{"Psalm day", "Psalms", "23"}));
    p.click("Command6");
    // Update fails with the same text as New, which makes two messages in all.
    QCOMPARE(p.messageTexts(), (QStringList{failed, failed}));
    p.click("Command11");
    QCOMPARE(fixture::fileBytes(m_data.filePath("Psalm day.bkm")), kept);
    QCOMPARE(QDir(m_data.path()).entryList(QDir::AllEntries | QDir::Hidden), entries);
    // Reading needs no write access, so the bookmark still opens from the locked folder.
    p.click("Command5");
    QCOMPARE(p.ui->lblbk->text() + u' ' + p.ui->lblc->text(), QStringLiteral("Psalms 23"));
}

// The concordance frame can hand over a verse's place before the bookmark panel was ever opened,
// and the panel has to be built at that moment and show it.
void TestNotesPanel::builderLookupFillsTheLabels()
{
    Program p(m_data.path());
    // The frame is not there as soon as the window is made, so the helper that waits for it is
    // used in place of a plain search.
    auto *frame = WindowParts::builtAfterFirstPaint<concordance::BuilderFrame>(p.window.get(), "Frame2");
    QVERIFY(!p.window->findChild<QWidget *>(QStringLiteral("Picture1"))); // built by the lookup
    // Sent as the frame would send it after a successful lookup: name, book and chapter, in the
    // order of the labels.
    Q_EMIT frame->bookmarkFound("And Goliath", "1 Samuel", "17");
    QCOMPARE(p.marks(), (QStringList{"And Goliath", "1 Samuel", "17"}));
    p.child<QAction>("xb")->trigger(); // the menu's opening takes the book and chapter shown
    p.child<QLabel>("LBLMRK(1)")->setText("1 Samuel");
    p.child<QLabel>("LBLMRK(2)")->setText("17");
    p.click("Command5");
    QCOMPARE(p.ui->lblbk->text() + u' ' + p.ui->lblc->text(), QStringLiteral("1 Samuel 17"));
}

void TestNotesPanel::longNames_data()
{
    QTest::addColumn<QString>("name"); // with ".not" or ".bkm" 4 bytes longer on disk
    const QString e = QString::fromUtf8("\u00e9");
    // With four bytes for the ending, 251 comes to 255 and 252 to 256. On a file system with a
    // limit of 255 bytes these two rows stand on either side of it.
    for (const int bytes : {200, 232, 251, 252, 300})
        QTest::addRow("%d ASCII bytes", bytes) << QString(bytes, u'n');
    // The limit counts bytes, not letters: 125 letters of two bytes make 250, or 254 with the
    // ending, while the 126 of the next row make 256.
    QTest::newRow("250 bytes of two-byte letters") << e.repeated(125);
    QTest::newRow("252 bytes of two-byte letters") << e.repeated(126);
}

// A note and a bookmark take every name the file system takes, and a longer one is refused as
// too long, with the limit.
void TestNotesPanel::longNames()
{
    QFETCH(QString, name);
    // Worked out from the file system in use, so the test holds for other limits as well. One
    // limit, read from the notes folder, judges both the bookmark and the note.
    const bool fits = QFile::encodeName(name).size() + 4 <= platform::nameLimit(m_notes.path());
    const QString tooLong = QStringLiteral("too long: the file system takes names of at most %1 bytes")
                                .arg(platform::nameLimit(m_notes.path()));
    Program p(m_data.path());
    p.click("Command3");
    p.fake().messages.clear();
    p.fake().inputs.enqueue(name);
    p.click("Command10");
    if (fits) {
        QCOMPARE(p.bookmarkEntries(), QStringList{name + ".bkm"});
        QCOMPARE(p.marks().first(), name);
    } else {
        QCOMPARE(p.messageTexts().size(), 1);
        QVERIFY2(p.messageTexts().first().contains(tooLong), qPrintable(p.messageTexts().first()));
        QCOMPARE(p.bookmarkEntries(), QStringList{});
    }
    p.click("Command7");

    NotesParts n(p, m_notes.path());
    // The hint of the first opening is dropped here, so the checks below see just what creating
    // the note brings up.
    p.fake().messages.clear();
    p.fake().inputs.enqueue(name);
    n.click("Command2");
    if (!fits) {
        QCOMPARE(p.messageTexts().size(), 1);
        QVERIFY2(p.messageTexts().first().contains(tooLong), qPrintable(p.messageTexts().first()));
        // The refusal has to come without any trace on the disk, neither a shortened name nor a
        // hidden leftover.
        QCOMPARE(QDir(m_notes.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
        return;
    }
    // A name that fits must be whole in the label and, after the save, on the disk; a name cut
    // short anywhere would fail one of the two comparisons.
    QCOMPARE(n.lblname->text(), name);
    n.txthelp->setPlainText("long");
    n.click("Command13");
    QVERIFY(p.fake().messages.isEmpty());
    QCOMPARE(QDir(m_notes.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name + ".not"});
    QCOMPARE(fixture::fileBytes(m_notes.path() + u'/' + name + ".not"), QByteArray("long\r\n"));
}

void TestNotesPanel::listedEntries_data()
{
    // Two files whose names the typing rules would make one: the entry chosen is the file used.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("other");
    // Typed names are trimmed, so cleaning the entry " x" like a typed name would lead to the file
    // x.
    QTest::newRow("leading blank") << " x" << "x";
    QTest::newRow("beside a leading blank") << "x" << " x";
    QTest::newRow("trailing blank") << "x " << "x";
    // A typed double quote becomes two apostrophes, so the entry a"b would be taken for the other
    // file, a''b.
    QTest::newRow("double quote") << "a\"b" << "a''b";
    QTest::newRow("backslash") << "a\\b" << "a'b";
    // Looking up a name without regard to case would find two candidates here; the exact entry has
    // to win.
    QTest::newRow("letter case") << "Psalm Day" << "psalm day";
}

// A listed bookmark is read and deleted as itself; a listed note is loaded and saved as itself.
void TestNotesPanel::listedEntries()
{
    QFETCH(QString, chosen);
    QFETCH(QString, other);
    const QByteArray otherMark = "\"other\",\"Ruth\",\"2\"\r\n";
    fixture::writeFile(m_data.path(), chosen + ".bkm", "\"chosen\",\"Exodus\",\"5\"\r\n");
    fixture::writeFile(m_data.path(), other + ".bkm", otherMark);
    fixture::writeFile(m_notes.path(), chosen + ".not", "chosen text\r\n");
    fixture::writeFile(m_notes.path(), other + ".not", "other text\r\n");
    Program p(m_data.path());
    p.click("Command3");
    chooseEntry(p.child<QListWidget>("File1"), chosen + ".bkm");
    QCOMPARE(p.marks(), (QStringList{"chosen", "Exodus", "5"}));
    p.click("Command11");
    // What is left must be the other file, and the next line shows that its bytes were not
    // touched.
    QCOMPARE(p.bookmarkEntries(), QStringList{other + ".bkm"});
    QCOMPARE(fixture::fileBytes(m_data.path() + u'/' + other + ".bkm"), otherMark);
    p.click("Command7");

    NotesParts n(p, m_notes.path());
    n.choose(chosen + ".not");
    QCOMPARE(n.lblname->text(), chosen);
    QCOMPARE(n.txthelp->toPlainText(), QStringLiteral("chosen text"));
    n.txthelp->setPlainText("edited");
    n.click("Command13");
    // Saving goes to the file that was chosen. The next two checks rule out that the text landed
    // in the other note or in a third file under a cleaned name.
    QCOMPARE(fixture::fileBytes(m_notes.path() + u'/' + chosen + ".not"), QByteArray("edited\r\n"));
    QCOMPARE(fixture::fileBytes(m_notes.path() + u'/' + other + ".not"), QByteArray("other text\r\n"));
    QCOMPARE(QDir(m_notes.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    QCOMPARE(p.fake().messages.size(), 1); // the first opening's hint
}

// Walks through the ordinary life of a note: create, edit, save, load and save again, with the
// altered mark checked after the steps.
void TestNotesPanel::noteSavedLoadedSavedAgain()
{
    Program p(m_data.path());
    NotesParts n(p, m_notes.path());
    QCOMPARE(p.messageTexts(), QStringList{"Open file to add to, or create new file"});
    // The first opening starts with the chooser up, and creating a note takes it down.
    QVERIFY(n.picopen->isVisible());
    p.fake().inputs.enqueue("Study");
    n.click("Command2");
    QCOMPARE(p.dialogs.defaults, QStringList{"12 - 18 - 26"});
    QCOMPARE(n.lblname->text(), QStringLiteral("Study"));
    // Creating a note stores and keeps whatever the editor holds, and nothing has been typed yet.
    QCOMPARE(n.txthelp->toPlainText(), QStringLiteral("RichTextBox1")); // a new note starts with the editor's text
    QVERIFY(!n.altered());
    QVERIFY(!n.picopen->isVisible());
    QCOMPARE(n.File1->item(0)->text(), QStringLiteral("Study.not"));

    n.txthelp->setPlainText("Grace\nand peace\n");
    QVERIFY(n.altered());
    n.click("Command13");
    QVERIFY(!n.altered());
    const QString path = QDir(m_notes.path()).filePath("Study.not");
    const QByteArray saved = fixture::fileBytes(path);
    // The text ends in a break, so the file ends in two line ends: one for the break and one that
    // closes the last line. Loading takes one away and gives the text back.
    QCOMPARE(saved, QByteArray("Grace\r\nand peace\r\n\r\n"));
    n.choose("Study.not");
    QCOMPARE(n.txthelp->toPlainText(), QStringLiteral("Grace\nand peace\n"));
    QVERIFY(!n.altered());
    // The menu's save follows the same path as the button, so saving an unchanged note gives the
    // same bytes.
    n.trigger("f3");
    QCOMPARE(fixture::fileBytes(path), saved);
    // The one message is the hint from the first opening; creating, saving and loading stayed
    // silent.
    QCOMPARE(p.fake().messages.size(), 1);
}

void TestNotesPanel::failedSave_data()
{
    QTest::addColumn<bool>("vanish"); // else read-only
    QTest::newRow("read-only folder") << false;
    QTest::newRow("vanished folder") << true;
}

// A save that fails says so, and the note stays altered: nothing claims it is on disk.
void TestNotesPanel::failedSave()
{
    QFETCH(bool, vanish);
    // A folder below the notes folder, so the row that removes it leaves the temporary folder
    // itself standing.
    const QString folder = m_notes.filePath("sub");
    fixture::writeFile(folder, "Old.not", "old\r\n");
    Program p(m_data.path());
    NotesParts n(p, folder);
    n.choose("Old.not");
    n.txthelp->setPlainText("new words");
    // Held by a pointer because the lock is wanted in just one of the rows, yet has to last until
    // the end of the test.
    std::unique_ptr<fixture::ReadOnlyFolder> readOnly;
    if (vanish) {
        QVERIFY(QDir(folder).removeRecursively());
    } else {
        readOnly = std::make_unique<fixture::ReadOnlyFolder>(folder);
        if (readOnly->writable())
            QSKIP("this process can write into read-only folders");
    }
    p.fake().messages.clear();
    if (vanish)
        p.fake().answers.enqueue(true); // the note went with its folder: save it again
    n.click("Command13");
    // With the folder gone there are two: the question about the deleted note, then the failure. A
    // read-only folder brings the failure alone.
    QCOMPARE(p.messageTexts().size(), vanish ? 2 : 1);
    QVERIFY2(p.messageTexts().last().startsWith(QStringLiteral("The note could not be saved in ") + folder + ". "),
             qPrintable(p.messageTexts().last()));
    QVERIFY(n.altered());
    QCOMPARE(n.txthelp->toPlainText(), QStringLiteral("new words"));
    if (!vanish)
        QCOMPARE(fixture::fileBytes(QDir(folder).filePath("Old.not")), QByteArray("old\r\n"));
    // Creating a note there fails the same way and changes nothing.
    p.fake().messages.clear();
    p.fake().inputs.enqueue("Other");
    n.click("Command2");
    QCOMPARE(p.fake().messages.size(), 1);
    // The label still names the old note, so a later save does not go to a file that was never
    // made.
    QCOMPARE(n.lblname->text(), QStringLiteral("Old"));
    QVERIFY(!QFileInfo::exists(QDir(folder).filePath("Other.not")));
}

// A disk that fills up during the save: a child process with a file-size limit.
void TestNotesPanel::saveOnFullDisk()
{
    fixture::writeFile(m_notes.path(), "Old.not", "old\r\n");
    Program p(m_data.path());
    NotesParts n(p, m_notes.path());
    n.choose("Old.not");
    // 200000 characters are far more than the 8192 bytes allowed below, so the write is sure to
    // hit the limit.
    n.txthelp->setPlainText(QString(200000, u'x'));
    p.fake().messages.clear();
    // The limit is set in a child process because it holds for the whole process and, with the
    // hard limit lowered too, could not be raised again for the tests that follow.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // By default this signal ends the process when a file grows too large. Ignored, it lets
        // the write fail with an error that the program can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8192, 8192};
        setrlimit(RLIMIT_FSIZE, &limit);
        n.click("Command13");
        // The child gathers its findings in one value, since checks recorded in its copy of the
        // test would not reach the parent. The old note must be whole and no partial file may lie
        // beside it.
        const bool sound = p.fake().messages.size() == 1 && n.altered()
                           && fixture::fileBytes(m_notes.filePath("Old.not")) == "old\r\n"
                           && QDir(m_notes.path()).entryList(QDir::Files | QDir::Hidden) == QStringList{"Old.not"};
        // Leaves at once, without destructors or exit handlers, so the child does not remove the
        // temporary folders the parent is still using.
        _exit(sound ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // A child that was ended by a signal has no exit code to read, so this comes before the
    // comparison of the code.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
}

void TestNotesPanel::choosingAnotherNote_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("failing");
    QTest::newRow("no") << false << false;
    QTest::newRow("yes") << true << false;
    QTest::newRow("yes, the save fails") << true << true;
}

void TestNotesPanel::choosingAnotherNote()
{
    QFETCH(bool, save);
    QFETCH(bool, failing);
    fixture::writeFile(m_notes.path(), "A.not", "a text\r\n");
    fixture::writeFile(m_notes.path(), "B.not", "b text\r\n");
    Program p(m_data.path());
    NotesParts n(p, m_notes.path());
    n.choose("A.not");
    n.txthelp->setPlainText("edited");
    p.fake().messages.clear();
    // The answer to the question about A, queued before B is chosen, because the click raises it
    // at once.
    p.fake().answers.enqueue(save);
    std::unique_ptr<fixture::ReadOnlyFolder> readOnly;
    if (failing) {
        readOnly = std::make_unique<fixture::ReadOnlyFolder>(m_notes.path());
        if (readOnly->writable())
            QSKIP("this process can write into read-only folders");
    }
    n.choose("B.not");
    QCOMPARE(p.fake().messages.first().text, alteredQuestion + "A?");
    QCOMPARE(p.fake().messages.first().title, QStringLiteral("Save File"));
    // Only a save that was wanted and went through changes A. In the two other rows the file keeps
    // its old text.
    QCOMPARE(fixture::fileBytes(m_notes.filePath("A.not")), QByteArray(save && !failing ? "edited\r\n" : "a text\r\n"));
    if (failing) {
        // The question and then the report of the failed save. B is not opened in this case, as
        // that would throw away the edited text.
        QCOMPARE(p.fake().messages.size(), 2);
        QCOMPARE(n.lblname->text(), QStringLiteral("A"));
        QCOMPARE(n.txthelp->toPlainText(), QStringLiteral("edited"));
        QVERIFY(n.altered());
        return;
    }
    QCOMPARE(n.lblname->text(), QStringLiteral("B"));
    QCOMPARE(n.txthelp->toPlainText(), QStringLiteral("b text"));
    QVERIFY(!n.altered());
}

void TestNotesPanel::exitWithAlteredNote_data()
{
    // How the program is ended: a button, a menu entry or, for "close", the window's close box.
    // All of them have to ask about the altered note.
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("altered");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("failing");
    // False where the save was wanted but failed: the program then has to go on, or the edits
    // would be lost.
    QTest::addColumn<bool>("ends");

    QTest::newRow("Exit, yes") << "Command1" << true << true << false << true;
    QTest::newRow("Exit, no") << "Command1" << true << false << false << true;
    QTest::newRow("Exit, the save fails") << "Command1" << true << true << true << false;
    QTest::newRow("File Exit, yes") << "xx" << true << true << false << true;
    QTest::newRow("File Exit, the save fails") << "xx" << true << true << true << false;
    QTest::newRow("close box, yes") << "close" << true << true << false << true;
    QTest::newRow("close box, the save fails") << "close" << true << true << true << false;
    QTest::newRow("not altered") << "Command1" << false << false << false << true;
}

void TestNotesPanel::exitWithAlteredNote()
{
    QFETCH(QString, way);
    QFETCH(bool, altered);
    QFETCH(bool, save);
    QFETCH(bool, failing);
    QFETCH(bool, ends);
    fixture::writeFile(m_notes.path(), "A.not", "a text\r\n");
    Program p(m_data.path());
    NotesParts n(p, m_notes.path());
    n.choose("A.not");
    if (altered)
        n.txthelp->setPlainText("edited");
    p.fake().messages.clear();
    p.fake().answers.enqueue(save);
    // Set up before the ending so that the signal is caught; an ending that is held back must not
    // send it.
    QSignalSpy ended(p.window.get(), &MainWindow::programEnded);
    std::unique_ptr<fixture::ReadOnlyFolder> readOnly;
    if (failing) {
        readOnly = std::make_unique<fixture::ReadOnlyFolder>(m_notes.path());
        if (readOnly->writable())
            QSKIP("this process can write into read-only folders");
    }
    if (way == QLatin1String("close"))
        p.window->close();
    else if (way == QLatin1String("xx"))
        p.child<QAction>("xx")->trigger();
    else
        p.click("Command1");
    QCOMPARE(ended.size(), ends ? 1 : 0);
    QCOMPARE(p.window->isVisible(), !ends);
    // No question for an unaltered note, one for an altered note, and a second message when the
    // save fails.
    QCOMPARE(p.fake().messages.size(), !altered ? 0 : failing ? 2 : 1);
    QCOMPARE(fixture::fileBytes(m_notes.filePath("A.not")), QByteArray(save && !failing ? "edited\r\n" : "a text\r\n"));
    if (!ends) {
        // After a stopped ending the Notes window has to be up with the text in it, so the user
        // can try another way to keep it.
        QVERIFY(n.form->isVisible());
        QCOMPARE(n.txthelp->toPlainText(), QStringLiteral("edited"));
        QVERIFY(n.altered());
    }
}

void TestNotesPanel::createOnExistingName()
{
    fixture::writeFile(m_notes.path(), "Grace.not", "old\r\n");
    Program p(m_data.path());
    NotesParts n(p, m_notes.path());
    n.choose("Grace.not");
    n.txthelp->setPlainText("new words");
    p.fake().messages.clear();
    // Asked first; No leaves the note and the editor alone.
    p.fake().inputs.enqueue("grace");
    p.fake().answers.enqueue(false);
    n.click("Command2");
    QCOMPARE(p.fake().messages.size(), 1);
    QCOMPARE(fixture::fileBytes(m_notes.filePath("Grace.not")), QByteArray("old\r\n"));
    QCOMPARE(n.lblname->text(), QStringLiteral("Grace"));
    QCOMPARE(n.txthelp->toPlainText(), QStringLiteral("new words"));
    // Yes adds the text to the end of that note, and the editor then shows all of it, also
    // when it is the note already open.
    p.fake().inputs.enqueue("Grace");
    p.fake().answers.enqueue(true);
    n.click("Command2");
    // The added text starts after the old line end and gets one of its own, which makes "old" and
    // "new words" two lines of one note.
    QCOMPARE(fixture::fileBytes(m_notes.filePath("Grace.not")), QByteArray("old\r\nnew words\r\n"));
    QCOMPARE(n.txthelp->toPlainText(), QStringLiteral("old\nnew words"));
    QVERIFY(!n.altered());
    QCOMPARE(QDir(m_notes.path()).entryList(QDir::Files), QStringList{"Grace.not"});
}

void TestNotesPanel::unreadableNote_data()
{
    QTest::addColumn<bool>("vanish"); // else mode 000
    QTest::newRow("vanished") << true;
    QTest::newRow("mode 000") << false;
}

// A note that cannot be read is reported; the name and the text stay those of the open note.
void TestNotesPanel::unreadableNote()
{
    QFETCH(bool, vanish);
    fixture::writeFile(m_notes.path(), "A.not", "a text\r\n");
    fixture::writeFile(m_notes.path(), "B.not", "b text\r\n");
    Program p(m_data.path());
    NotesParts n(p, m_notes.path());
    n.choose("A.not");
    n.txthelp->setPlainText("mine");
    n.click("Command13");
    // A second, unrelated folder. Locking it tells whether this process is bound by file modes at
    // all, without stopping later saves in the notes folder.
    QTemporaryDir other;
    std::unique_ptr<fixture::ReadOnlyFolder> noOverride;
    if (vanish) {
        QFile::remove(m_notes.filePath("B.not"));
    } else {
        // An empty set of permissions means nobody may read or write the file.
        QFile::setPermissions(m_notes.filePath("B.not"), {});
        noOverride = std::make_unique<fixture::ReadOnlyFolder>(other.path());
        if (noOverride->writable())
            QSKIP("this process reads files of any mode");
    }
    p.fake().messages.clear();
    n.click("Command1");
    n.choose("B.not");
    // The two rows have to be told apart in the message: a file that is gone is not a file without
    // access.
    const platform::FileError why = vanish ? platform::FileError::NotFound : platform::FileError::NoAccess;
    QCOMPARE(p.messageTexts(), QStringList{QStringLiteral("The note B could not be read from %1. %2").arg(m_notes.path(), platform::describe(why))});
    QCOMPARE(n.lblname->text(), QStringLiteral("A"));
    QCOMPARE(n.txthelp->toPlainText(), QStringLiteral("mine"));
    // The chooser stays up after the failed read, so another note can be chosen.
    QVERIFY(n.picopen->isVisible());
    noOverride.reset();
    // A save still goes to the open note.
    n.txthelp->setPlainText("mine again");
    n.click("Command13");
    QCOMPARE(fixture::fileBytes(m_notes.filePath("A.not")), QByteArray("mine again\r\n"));
}

void TestNotesPanel::oddNotes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // What the file holds after a save. Left empty for nul bytes, where the expected bytes are
    // worked out from the editor's text instead.
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("windows-1252") << QByteArray("\x93Grace\x94\r\n") << QByteArray("\xe2\x80\x9cGrace\xe2\x80\x9d\r\n");
    QTest::newRow("nul bytes") << QByteArray("a\0b\r\n", 5) << QByteArray();
    QByteArray big;
    // Whole lines are added until the size reaches at least 10485760 bytes, so the text never
    // breaks off in the middle of a line.
    while (big.size() < 10 * 1024 * 1024)
        big += "In the beginning God created the heaven and the earth.\r\n";
    // A blank line at the end: the loaded text then ends in a break, which the save has to keep
    // for the bytes to match.
    big += "\r\n";
    QTest::newRow("10 MB") << big << big;
}

// Whatever a note holds, it loads, and what the editor shows is what is saved.
void TestNotesPanel::oddNotes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, saved);
    fixture::writeFile(m_notes.path(), "Odd.not", bytes);
    Program p(m_data.path());
    NotesParts n(p, m_notes.path());
    n.choose("Odd.not");
    QCOMPARE(n.lblname->text(), QStringLiteral("Odd"));
    QVERIFY(!n.altered());
    n.click("Command13");
    const QByteArray written = fixture::fileBytes(m_notes.filePath("Odd.not"));
    QCOMPARE(written, saved.isEmpty() ? noteBytes(n.txthelp->toPlainText()) : saved);
    // A second round of loading and saving must change nothing: after the first save the note is
    // in the program's own format.
    n.choose("Odd.not");
    n.click("Command13");
    QCOMPARE(fixture::fileBytes(m_notes.filePath("Odd.not")), written);
}

void TestNotesPanel::noteChangedOnDisk_data()
{
    QTest::addColumn<QString>("change");  // what another program did to the open note
    // For the choice, 0 is Replace, 1 is Keep and Reload, 2 is Cancel and -1 a box closed without
    // choosing. For the deleted note, 1 means yes and 0 no.
    QTest::addColumn<int>("answer");      // to the question the save asks: a choice, or 1/0 for Yes/No
    QTest::addColumn<QByteArray>("file"); // the file afterwards; empty when it is gone
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("altered");

    const QByteArray theirs = "yours\r\n";
    QTest::newRow("rewritten, replace") << "rewritten" << 0 << QByteArray("mine\r\n") << "mine" << false;
    QTest::newRow("rewritten, keep and reload") << "rewritten" << 1 << theirs << "yours" << false;
    QTest::newRow("rewritten, cancel") << "rewritten" << 2 << theirs << "mine" << true;
    // Closing the box counts as Cancel: the other program's text stays on the disk, and the edits
    // stay in the editor.
    QTest::newRow("rewritten, box closed") << "rewritten" << -1 << theirs << "mine" << true;
    QTest::newRow("replaced") << "replaced" << 0 << QByteArray("mine\r\n") << "mine" << false;
    QTest::newRow("deleted, save again") << "deleted" << 1 << QByteArray("mine\r\n") << "mine" << false;
    QTest::newRow("deleted, no") << "deleted" << 0 << QByteArray() << "mine" << true;
    // No choice is offered here, so the answer is not used. The note stays altered because its
    // text is not on the disk.
    QTest::newRow("made read-only") << "read-only" << 0 << QByteArray("older\r\n") << "mine" << true;
}

// A save never overwrites what another program wrote since the note was read, unasked, and
// writes nothing until the user has chosen; a read-only note is never replaced.
void TestNotesPanel::noteChangedOnDisk()
{
    QFETCH(QString, change);
    QFETCH(int, answer);
    QFETCH(QByteArray, file);
    QFETCH(QString, editor);
    QFETCH(bool, altered);
    const QString path = m_notes.filePath("A.not");
    fixture::writeFile(m_notes.path(), "A.not", "older\r\n");
    Program p(m_data.path());
    NotesParts n(p, m_notes.path());
    n.choose("A.not");
    n.txthelp->setPlainText("mine");
    if (change == "rewritten") {
        // In place, the same size, at once: only the time in nanoseconds tells.
        QFile disk(path);
        // Opening for writing empties the same file and does not make a new one. Both texts are 7
        // bytes long, so the size gives nothing away, and the file object closes at the end of
        // this block, before the save.
        QVERIFY(disk.open(QIODevice::WriteOnly));
        disk.write("yours\r\n");
    } else if (change == "replaced") {
        // Removed and written again with the same bytes: the content is as it was read, but it is
        // another file, and the save has to ask all the same.
        QVERIFY(QFile::remove(path));
        fixture::writeFile(m_notes.path(), "A.not", "older\r\n");
    } else if (change == "deleted") {
        QVERIFY(QFile::remove(path));
    } else {
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    p.fake().messages.clear();
    // Both queues are filled because the change decides which kind of question comes: a choice for
    // a changed file, yes or no for a deleted one.
    p.fake().choices.enqueue(answer);
    p.fake().answers.enqueue(answer == 1);
    n.click("Command13");
    QCOMPARE(p.fake().messages.size(), 1);
    const QString asked = p.fake().messages.first().text;
    if (change == "read-only") {
        QCOMPARE(asked, QStringLiteral("The note A is read-only, so it was not saved. Make the file writable, or create a new "
                                       "note for the text."));
    } else if (change == "deleted") {
        QVERIFY2(asked.contains("deleted"), qPrintable(asked));
    } else {
        QVERIFY2(asked.contains("changed on the disk"), qPrintable(asked));
        QCOMPARE(p.fake().offered, (QList<QStringList>{{"Replace", "Keep and Reload", "Cancel"}}));
    }
    // A missing file counts as empty, which is how the table writes it.
    QCOMPARE(QFileInfo::exists(path) ? fixture::fileBytes(path) : QByteArray(), file);
    QCOMPARE(n.txthelp->toPlainText(), editor);
    QCOMPARE(n.altered(), altered);
    QCOMPARE(n.lblname->text(), QStringLiteral("A"));
    // Once written or reloaded, the next save asks nothing; while unsettled, closing is held back.
    p.fake().messages.clear();
    // An answer that was queued but not drawn would otherwise settle a question in the second part
    // of the test.
    p.fake().answers.clear();
    n.txthelp->setPlainText("later");
    if (!altered) {
        n.click("Command13");
        QVERIFY(p.fake().messages.isEmpty());
        QCOMPARE(fixture::fileBytes(path), QByteArray("later\r\n"));
    } else {
        p.fake().answers.enqueue(true); // save before closing
        // Closing asks whether to save, and the save that follows meets the same trouble as
        // before. So the window stays open and the file stays as it was.
        n.click("Command12");
        QVERIFY(n.form->isVisible());
        QCOMPARE(QFileInfo::exists(path) ? fixture::fileBytes(path) : QByteArray(), file);
    }
}

void TestNotesPanel::firstSaveOverAnEarlierNote_data()
{
    QTest::addColumn<QByteArray>("earlier"); // NAME.not before the save; empty when there is none
    QTest::addColumn<bool>("replace");       // the answer to the question, when one is asked
    QTest::addColumn<QByteArray>("file");    // NAME.not afterwards
    QTest::addColumn<bool>("altered");

    QTest::newRow("no earlier note: written unasked") << QByteArray() << false << QByteArray("mine\r\n") << false;
    QTest::newRow("earlier note, replace") << QByteArray("kept\r\n") << true << QByteArray("mine\r\n") << false;
    QTest::newRow("earlier note, no") << QByteArray("kept\r\n") << false << QByteArray("kept\r\n") << true;
}

// A save before any note was opened writes NAME.not; one that is there already, never read by
// this window, is replaced only when the user says so.
void TestNotesPanel::firstSaveOverAnEarlierNote()
{
    QFETCH(QByteArray, earlier);
    QFETCH(bool, replace);
    QFETCH(QByteArray, file);
    QFETCH(bool, altered);
    if (!earlier.isEmpty())
        fixture::writeFile(m_notes.path(), "NAME.not", earlier);
    Program p(m_data.path());
    NotesParts n(p, m_notes.path());
    // The label's text before any note is open; it is also the file name the first save uses.
    QCOMPARE(n.lblname->text(), QStringLiteral("NAME"));
    n.txthelp->setPlainText("mine");
    p.fake().messages.clear();
    p.fake().answers.enqueue(replace);
    n.click("Command13");
    // A free name is written without a question. An existing file has to be asked about, although
    // this window never read it and so has nothing to compare it with.
    QCOMPARE(p.fake().messages.size(), earlier.isEmpty() ? 0 : 1);
    if (!earlier.isEmpty())
        QVERIFY2(p.fake().messages.first().text.contains("already on the disk"), qPrintable(p.fake().messages.first().text));
    QCOMPARE(fixture::fileBytes(m_notes.filePath("NAME.not")), file);
    QCOMPARE(n.altered(), altered);
}

void TestNotesPanel::noteKeepsEveryCharacter_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown"); // the editor's characters
    QTest::addColumn<QByteArray>("saved");

    // For notes that are already in the program's format, where the saved bytes have to equal the
    // loaded ones.
    const auto same = [](const char *name, const QByteArray &bytes, const QString &shown) {
        QTest::newRow(name) << bytes << shown << bytes;
    };
    // The text is split after the hex escape because b is a hex digit too and would be read as
    // part of it. The same holds before the c further down.
    same("no-break space", "a\xc2\xa0" "b\r\n", QString::fromUtf8("a\u00a0" "b"));
    same("line separator", "a\xe2\x80\xa8" "b\r\n", QString::fromUtf8("a\u2028" "b"));
    same("tabs", "\ta\t\tb\t\r\n", "\ta\t\tb\t");
    same("nul", QByteArray("a\0b\r\n", 5), QString::fromUtf8("a\0b", 3));
    same("zero-width and soft hyphen", "a\xe2\x80\x8b" "b\xc2\xad" "c\r\n", QString::fromUtf8("a\u200b" "b\u00ad" "c"));
    // Line breaks the editor shows as such are written as CR LF.
    QTest::newRow("paragraph separator") << QByteArray("a\xe2\x80\xa9" "b\r\n") << "a\nb" << QByteArray("a\r\nb\r\n");
    QTest::newRow("lone CR") << QByteArray("a\rb\r\n") << "a\nb" << QByteArray("a\r\nb\r\n");
    // The four odd bytes are the two curved quotes, a no-break space and the euro sign. Once
    // saved, they are written in UTF-8 with two or three bytes each.
    QTest::newRow("windows-1252") << QByteArray("\x93Grace\x94\xa0\x80\r\n") << QString::fromUtf8("\u201cGrace\u201d\u00a0\u20ac")
                                  << QByteArray("\xe2\x80\x9cGrace\xe2\x80\x9d\xc2\xa0\xe2\x82\xac\r\n");
}

// Load, save, load: the editor shows the same characters, and saving writes exactly them.
void TestNotesPanel::noteKeepsEveryCharacter()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);
    const QString path = m_notes.filePath("Chars.not");
    fixture::writeFile(m_notes.path(), "Chars.not", bytes);
    Program p(m_data.path());
    NotesParts n(p, m_notes.path());
    n.choose("Chars.not");
    // QTextEdit's toPlainText would turn a no-break space into a plain blank and a line separator
    // into a line break, so the characters are compared through documentText.
    QCOMPARE(documentText(*n.txthelp->document()), shown);
    n.click("Command13");
    QCOMPARE(fixture::fileBytes(path), saved);
    n.choose("Chars.not");
    QCOMPARE(documentText(*n.txthelp->document()), shown);
    // Created from the editor, a note gets the same characters.
    p.fake().inputs.enqueue("Copy");
    n.click("Command2");
    // Creating and saving have to write the text in the same way, or a copy of a note would differ
    // from the note.
    QCOMPARE(fixture::fileBytes(m_notes.filePath("Copy.not")), saved);
}

void TestNotesPanel::closeBoxAndDelete()
{
    fixture::writeFile(m_notes.path(), "A.not", "a text\r\n");
    Program p(m_data.path());
    NotesParts n(p, m_notes.path());
    n.choose("A.not");
    // Delete asks, removes the file, shows the chooser; the editor keeps the text, and Save
    // writes it back.
    p.fake().messages.clear();
    p.fake().answers.enqueue(true);
    n.trigger("f4");
    QCOMPARE(p.fake().messages.first().text, QStringLiteral("Do you want to delete file: A?"));
    QCOMPARE(p.fake().messages.first().title, QStringLiteral("Delete File"));
    QVERIFY(!QFileInfo::exists(m_notes.filePath("A.not")));
    QVERIFY(n.picopen->isVisible());
    QCOMPARE(n.File1->count(), 0);
    QCOMPARE(n.txthelp->toPlainText(), QStringLiteral("a text"));
    // The note is still open under its name after the deletion, so the save makes the file again
    // without a question.
    n.click("Command13");
    QCOMPARE(fixture::fileBytes(m_notes.filePath("A.not")), QByteArray("a text\r\n"));
    // Close hides the window with its note; the close box unloads it.
    n.click("Command12");
    QVERIFY(!n.form->isVisible());
    // Opened again after Close, the window has to show the same note. The pointers taken at the
    // start stay in use through all the openings of this test.
    p.click("Command14");
    QCOMPARE(n.lblname->text(), QStringLiteral("A"));
    QVERIFY(n.form->isVisible());
    n.form->close();
    QVERIFY(!n.form->isVisible());
    p.fake().messages.clear();
    p.click("Command14");
    // After the close box the window starts afresh: the first name, the first text, no altered
    // mark, the chooser and the hint.
    QCOMPARE(n.lblname->text(), QStringLiteral("NAME"));
    QCOMPARE(n.txthelp->toPlainText(), QStringLiteral("RichTextBox1"));
    QVERIFY(!n.altered());
    QCOMPARE(p.messageTexts(), QStringList{"Open file to add to, or create new file"});
    QVERIFY(n.picopen->isVisible());
    // Edits the close box was told not to save are not asked about again when the program ends.
    n.txthelp->setPlainText("scratch");
    p.fake().messages.clear();
    n.form->close();
    QSignalSpy ended(p.window.get(), &MainWindow::programEnded);
    p.click("Command1");
    QCOMPARE(ended.size(), 1);
    // One message over both steps: closing the window asked about NAME, and ending the program did
    // not ask again.
    QCOMPARE(p.fake().messages.size(), 1);
    QCOMPARE(p.fake().messages.first().text, alteredQuestion + "NAME?");
}

void TestNotesPanel::chooserFollowsTheFolder()
{
    fixture::writeFile(m_notes.path(), "a.not", "a\r\n");
    // The capital ending shows that the chooser lists notes in any letter case, as bookmarks are.
    fixture::writeFile(m_notes.filePath("inner"), "x.NOT", "x\r\n");
    Program p(m_data.path());
    NotesParts n(p, m_notes.path());
    const auto files = [&n] {
        QStringList entries;
        for (int i = 0; i < n.File1->count(); ++i)
            entries.append(n.File1->item(i)->text());
        return entries;
    };
    QCOMPARE(files(), QStringList{"a.not"});
    const QList<QListWidgetItem *> inner = n.Dir1->findItems("inner", Qt::MatchEndsWith);
    // Searched by its ending, so the test does not depend on what the list puts in front of a
    // folder's name.
    QCOMPARE(inner.size(), 1);
    Q_EMIT n.Dir1->itemActivated(inner.first());
    // Waits for the path to change, as the move need not be finished when the signal returns.
    QTRY_COMPARE(n.Dir1->path(), m_notes.filePath("inner"));
    QCOMPARE(files(), QStringList{"x.NOT"});
    n.choose("x.NOT");
    QCOMPARE(n.lblname->text(), QStringLiteral("x"));
    QCOMPARE(n.txthelp->toPlainText(), QStringLiteral("x"));
    // A folder that is not there is refused; a drive moves the folder list to its top.
    QVERIFY(!n.Dir1->setPath(m_notes.filePath("missing")));
    QCOMPARE(n.Dir1->path(), m_notes.filePath("inner"));
    auto *drives = named<QComboBox>(n.form, "Drive1");
    QVERIFY(drives->count() > 0);
    // Choosing from the box is played by its signal, since setting the index in code does not send
    // activated.
    Q_EMIT drives->activated(0);
    QCOMPARE(n.Dir1->path(), QDir(drives->itemText(0)).absolutePath());
}

void TestNotesPanel::printNote_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("messages");
    QTest::newRow("printed") << int(platform::PrintResult::Printed) << 0;
    QTest::newRow("cancelled") << int(platform::PrintResult::Cancelled) << 0;
    // Just a failure is reported. A cancelled print is the user's own choice and passes without a
    // message.
    QTest::newRow("failed") << int(platform::PrintResult::Failed) << 1;
}

void TestNotesPanel::printNote()
{
    QFETCH(int, result);
    QFETCH(int, messages);
    Program p(m_data.path());
    NotesParts n(p, m_notes.path());
    n.txthelp->setPlainText("Grace\nand peace");
    p.fake().messages.clear();
    p.fakes.printer.result = platform::PrintResult(result);
    n.trigger("f6");
    // The printer gets the editor's text although the note was never saved, and it records the
    // text whatever result it is set to give.
    QCOMPARE(p.fakes.printer.printedDocuments, QStringList{"Grace\nand peace"});
    QCOMPARE(p.fake().messages.size(), messages);
}

void TestNotesPanel::printPage_data()
{
    // Both kinds of printing treat the three results alike, so they share one table.
    printNote_data();
}

void TestNotesPanel::printPage()
{
    QFETCH(int, result);
    QFETCH(int, messages);
    Program p(m_data.path());
    const QStringList before = QDir(m_data.path()).entryList(QDir::AllEntries | QDir::Hidden);
    QVERIFY(p.child<QPushButton>("Command30")->isEnabled());
    p.click("Command30");
    QWidget *page = topLevel("Form2");
    QVERIFY(page->isVisible());
    auto *text = named<QPlainTextEdit>(page, "Text1");
    QCOMPARE(text->toPlainText(), QStringLiteral("Text1"));
    text->setPlainText("My page");
    QTest::mouseClick(named<QPushButton>(page, "Command2"), Qt::LeftButton);
    QVERIFY(!page->isVisible());
    p.click("Command30");
    // The page was only hidden, so the text written on it is there again on the next opening.
    QCOMPARE(text->toPlainText(), QStringLiteral("My page"));

    p.fakes.printer.result = platform::PrintResult(result);
    QTest::mouseClick(named<QPushButton>(page, "Command1"), Qt::LeftButton);
    QCOMPARE(p.fakes.printer.printed.size(), 1);
    const QImage printed = p.fakes.printer.printed.first();
    // The image is measured in device pixels, so it is divided by its ratio first. A twip is
    // 1/1440 inch: 9270 by 14000 make a page of about 6.4 by 9.7 inches.
    QCOMPARE(printed.size() / printed.devicePixelRatio(), QSize(platform::twipsToPixels(9270), platform::twipsToPixels(14000)));
    // The page reaches far below where the buttons were, and they are not on it.
    const QPoint printButton = named<QPushButton>(page, "Command1")->geometry().center() * printed.devicePixelRatio();
    // The spot where the button's centre would be must have the plain background of the text
    // field.
    QCOMPARE(printed.pixelColor(printButton), text->palette().color(QPalette::Base));
    QVERIFY(named<QPushButton>(page, "Command1")->isVisible());
    QVERIFY(named<QPushButton>(page, "Command2")->isVisible());
    // At 7050 twips the window is about half as high as the printed page. Printing must leave it
    // at that size, with its buttons showing.
    QCOMPARE(page->height(), platform::twipsToPixels(7050));
    QCOMPARE(p.fake().messages.size(), messages);
    // Nothing touched the data folder.
    QCOMPARE(QDir(m_data.path()).entryList(QDir::AllEntries | QDir::Hidden), before);
}

// The program's painting onto a real printer: a PDF file with the page on it.
void TestNotesPanel::printToPdf()
{
    Program p(m_data.path());
    p.click("Command30");
    // The cast is not checked at run time; it relies on Form2 being the print page window, whose
    // pageImage is needed below.
    auto *page = static_cast<PrintPageWindow *>(topLevel("Form2"));
    const auto pdfPages = [](const QString &path) {
        const QByteArray bytes = fixture::fileBytes(path);
        // The character after the word keeps the page tree's "/Type /Pages" out of the count. A
        // file that is no PDF gives -1, so it cannot pass for one with no pages.
        return bytes.startsWith("%PDF") ? bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page/") : -1;
    };
    const auto pdf = [](const QString &path) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return printer;
    };
    const QString pagePdf = m_notes.filePath("page.pdf");
    // The printer is a temporary that lives until the end of this statement, so the file is
    // finished before its pages are counted.
    QVERIFY(platform::paintImage(*pdf(pagePdf), page->pageImage()));
    QCOMPARE(pdfPages(pagePdf), 1);

    QTextDocument note;
    QStringList lines;
    // 400 lines are more than one page holds, so the text has to run on to further pages.
    for (int i = 0; i < 400; ++i)
        lines.append(QStringLiteral("Line %1 of a long note").arg(i));
    note.setPlainText(lines.join(u'\n'));
    const QString notePdf = m_notes.filePath("note.pdf");
    QVERIFY(platform::paintDocument(*pdf(notePdf), note));
    QVERIFY(pdfPages(notePdf) > 1);

    // A PDF file that cannot be written is a failure, not a page.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    // One announcement covers one warning, and both failing paints below give it, hence the second
    // line.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QVERIFY(!platform::paintImage(*pdf(m_notes.filePath("missing/page.pdf")), page->pageImage()));
    QVERIFY(!platform::paintDocument(*pdf(m_notes.filePath("missing/note.pdf")), note));
}

// Widgets are used throughout, so this needs a full QApplication.
QTEST_MAIN(TestNotesPanel)
#include "tst_notespanel.moc"

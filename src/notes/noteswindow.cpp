/*
 * Edits one plain-text note at a time, with a chooser laid over the editor for picking the folder
 * and the file. The name label drives loading: setting lblname runs lblnameChange(), which reads
 * the note of that name and stamps its file. savenotes() lets checkDisk() compare the file with
 * that stamp before it writes. The hidden label lblc carries the altered flag, and opening another
 * note, closing the window and ending the program all ask through qsave() first. Code that fills
 * the editor must clear the flag afterwards, because the filling itself sets it.
 */
#include "noteswindow.h"
#include "platform/programtitle.h"

#include "folderlist.h"
#include "names.h"
#include "bookmarks.h"
#include "notefile.h"
#include "platform/changelabel.h"
#include "platform/panelkit.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "text/featurecontext.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QTextEdit>

using platform::twipsRect;
using platform::twipsToPixels;

namespace {

// Stands in the name label while no note is open; open() tests for it to decide whether to show
// the chooser.
const QString noName = QStringLiteral("NAME");
const QString designedText = QStringLiteral("RichTextBox1");
// Differs from alteredMark, so a freshly loaded window counts as unaltered.
const QString designedFlag = QStringLiteral("Label1");
const QString alteredMark = QStringLiteral("c");
using platform::programTitle;
const QString noteKind = QStringLiteral("note");
const QString noteExtension = QStringLiteral(".not");

// The suggested name for a new note: the fifth of March in a year ending in 24 gives "03 - 05 -
// 24". It holds no slash, which the name rules would turn into an apostrophe.
QString dateAnswer(platform::Clock *clock)
{
    return clock->today().toString(QStringLiteral("MM - dd - yy"));
}

} // namespace

NotesWindow::NotesWindow(const text::FeatureContext &context) : QMainWindow(nullptr), m_services(context.services)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Notes"));
    // Only builds the controls; their starting texts, the drives and the folder are filled by
    // load(), which open() calls.
    createControls();
    createMenu();
}

NotesWindow::~NotesWindow() = default;

void NotesWindow::createControls()
{
    // The design is 14730 twips wide; the window shows its left 6465 twips.
    auto *area = new PaintedPanel(QStringLiteral("Form3area"), twipsRect(0, 0, 6465, 8190), QColor(0xfb, 0xf3, 0xdc),
                                  QColor(0xd9, 0xc2, 0x8e), this);
    // The controls have fixed places, so the area may not shrink below the size they were laid out
    // for.
    area->setMinimumSize(area->size());
    setCentralWidget(area);

    lblname = new ChangeLabel(noName, area);
    lblname->setObjectName(QStringLiteral("lblname"));
    lblname->setGeometry(twipsRect(120, 120, 6225, 495));
    lblname->setFont(designFont(QStringLiteral("MS Sans Serif"), 13.5));
    lblname->setAlignment(Qt::AlignCenter);
    // Runs for changes made by code too, which is how openNote() and createNote() load a note.
    // Code that must change the label without loading sets m_quiet around it.
    connect(lblname, &ChangeLabel::changed, this, &NotesWindow::lblnameChange);

    txthelp = new QTextEdit(area);
    txthelp->setObjectName(QStringLiteral("txthelp"));
    txthelp->setAccessibleName(QStringLiteral("Note"));
    txthelp->setGeometry(twipsRect(120, 720, 6225, 6375));
    // Pasted text arrives without formatting, since a note file keeps plain text alone.
    txthelp->setAcceptRichText(false);
    // setPlainText() emits textChanged as well, so loading a note also raises the flag.
    connect(txthelp, &QTextEdit::textChanged, this, [this] { setAltered(true); });

    const QFont buttons = designFont(QStringLiteral("MS Sans Serif"), 9.75);
    Command1 = makeButton(QStringLiteral("Command1"), QStringLiteral("Open"), twipsRect(240, 7320, 1815, 435), area);
    Command13 = makeButton(QStringLiteral("Command13"), QStringLiteral("Save"), twipsRect(2325, 7320, 1815, 435), area);
    Command12 = makeButton(QStringLiteral("Command12"), QStringLiteral("Close"), twipsRect(4410, 7320, 1815, 435), area);
    for (QPushButton *button : {Command1, Command13, Command12})
        button->setFont(buttons);
    connect(Command1, &QPushButton::clicked, this, &NotesWindow::showChooser);
    connect(Command13, &QPushButton::clicked, this, &NotesWindow::savenotes);
    connect(Command12, &QPushButton::clicked, this, &NotesWindow::closeWindow);

    // Holds the altered flag; never shown.
    lblc = makeLabel(QStringLiteral("lblc"), designedFlag, QRect(), area);
    lblc->hide();

    createChooser(area);
}

void NotesWindow::createChooser(QWidget *area)
{
    picopen = new PaintedPanel(QStringLiteral("picopen"), twipsRect(0, 0, 6255, 8175), QColor(0xe8, 0xdc, 0xb8),
                               QColor(0xc9, 0xae, 0x74), area);
    picopen->setFrameShape(QFrame::Box);
    picopen->hide();

    Drive1 = new QComboBox(picopen);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(twipsRect(240, 240, 5775, 375));

    Dir1 = new FolderList(QStringLiteral("Dir1"), picopen);
    Dir1->setAccessibleName(QStringLiteral("Folders"));
    Dir1->setGeometry(twipsRect(240, 735, 5775, 2775));

    File1 = new QListWidget(picopen);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setAccessibleName(QStringLiteral("Files"));
    File1->setGeometry(twipsRect(240, 3630, 5775, 2655));
    File1->setFont(designFont(QStringLiteral("MS Sans Serif"), 12));

    Label2 = makeLabel(QStringLiteral("Label2"), QStringLiteral("Click file above to open or Create New File"),
                       twipsRect(240, 6405, 5775, 375), picopen);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setFont(designFont(QStringLiteral("MS Sans Serif"), 9.75));

    Command2 = makeButton(QStringLiteral("Command2"), QStringLiteral("Create New File"), twipsRect(240, 6960, 2775, 435), picopen);
    Command3 = makeButton(QStringLiteral("Command3"), QStringLiteral("Close"), twipsRect(3240, 6960, 2775, 435), picopen);

    connect(Drive1, &QComboBox::activated, this, &NotesWindow::chooseDrive);
    // A drive choice needs no refresh of its own: chooseDrive() moves the folder list, whose
    // changed() then fills the file list.
    connect(Dir1, &FolderList::changed, this, &NotesWindow::refreshFiles);
    connect(File1, &QListWidget::itemClicked, this, &NotesWindow::openNote);
    connect(Command2, &QPushButton::clicked, this, &NotesWindow::createNote);
    connect(Command3, &QPushButton::clicked, this, &NotesWindow::hideChooser);
}

void NotesWindow::createMenu()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    const auto entry = [file](const char *name, const QString &caption) {
        QAction *action = file->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    f2 = entry("f2", QStringLiteral("&Open"));
    f2->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    f3 = entry("f3", QStringLiteral("&Save"));
    f3->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    f4 = entry("f4", QStringLiteral("Delete"));
    file->addSeparator();
    f6 = entry("f6", QStringLiteral("Print"));
    file->addSeparator();
    f8 = entry("f8", QStringLiteral("E&xit"));
    // The entries share their slots with the buttons, so a shortcut asks the same questions as a
    // click.
    connect(f2, &QAction::triggered, this, &NotesWindow::showChooser);
    connect(f3, &QAction::triggered, this, &NotesWindow::savenotes);
    connect(f4, &QAction::triggered, this, &NotesWindow::deleteNote);
    connect(f6, &QAction::triggered, this, &NotesWindow::printNote);
    connect(f8, &QAction::triggered, this, &NotesWindow::closeWindow);
}

// The window as designed, placed at the screen's left edge and centred from top to bottom.
void NotesWindow::load()
{
    // Without the guard lblnameChange() would take NAME for a note to read.
    m_quiet = true;
    lblname->setText(noName);
    m_quiet = false;
    m_shownName = noName;
    txthelp->setPlainText(designedText);
    // After setPlainText(), which has just set the altered mark; the other order would open the
    // window with a question about unsaved changes to come.
    lblc->setText(designedFlag);
    picopen->move(0, 0);
    picopen->hide();
    Drive1->clear();
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // A drive that is not ready, such as one without a medium, is left out of the list.
        if (volume.isValid() && volume.isReady())
            Drive1->addItem(volume.rootPath());
    }
    // setPath() refuses a folder that does not exist, as when the current one has been removed;
    // the root then takes its place.
    if (!Dir1->setPath(QDir::currentPath()))
        Dir1->setPath(QDir::rootPath());
    // Called directly, so the file list does not depend on setPath() having emitted changed().
    refreshFiles();
    // The size must be settled before the move, which centres by the frame's height: a 640 pixel
    // frame on a screen 1040 high with its top at 0 lands at (1040 - 640) / 2 = 200.
    adjustSize();
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    move(twipsToPixels(1), screen.top() + (screen.height() - frameGeometry().height()) / 2);
    m_loaded = true;
}

void NotesWindow::open()
{
    m_ended = false;
    // Skipped for a window that closeWindow() merely hid, which comes back with its note and any
    // unsaved edits.
    if (!m_loaded)
        load();
    if (lblname->text() == noName) {
        m_services.dialogs->message(QStringLiteral("Open file to add to, or create new file"), programTitle);
        showChooser();
    }
    show();
    raise();
    activateWindow();
}

// Asks whether the program may end. Declining the save counts as consent; only a save that was
// wanted and did not happen holds the program back.
bool NotesWindow::allowEnd()
{
    // A window unloaded by its close box holds no note any more: what it asked about is settled.
    if (m_loaded && qsave() == Asked::SaveFailed)
        return false;
    // Tells closeEvent() that the question has been answered, so a close that follows does not ask
    // again. open() takes it back.
    m_ended = true;
    return true;
}

void NotesWindow::showChooser()
{
    picopen->show();
    picopen->raise();
}

void NotesWindow::hideChooser()
{
    picopen->hide();
}

void NotesWindow::refreshFiles()
{
    File1->clear();
    File1->addItems(notes::listFiles(notesFolder(), noteExtension));
}

void NotesWindow::chooseDrive(int index)
{
    if (index >= 0)
        Dir1->setPath(Drive1->itemText(index));
}

// The folder is not kept with the note: the chooser's current folder decides at each save or
// delete. After a move to another folder the open note's path no longer equals m_stampPath, and
// checkDisk() treats a file there as one that was not opened here.
QString NotesWindow::notesFolder() const
{
    return Dir1->path();
}

bool NotesWindow::altered() const
{
    return lblc->text() == alteredMark;
}

void NotesWindow::setAltered(bool on)
{
    lblc->setText(on ? alteredMark : QString());
}

QString NotesWindow::notSaved(platform::FileError why, const QString &path) const
{
    return QStringLiteral("The note could not be saved in %1. %2").arg(notesFolder(), platform::describe(why, path));
}

QString NotesWindow::editorText() const
{
    return notes::documentText(*txthelp->document());
}

// The path, stamp and digest describe one state of one file, so they are replaced together.
// `bytes` must be the content that belongs to the stamp.
void NotesWindow::keepStamp(const QString &path, const platform::FileStamp &stamp, const QByteArray &bytes)
{
    m_stampPath = path;
    m_stamp = stamp;
    m_digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Compares stamps first and reads the file only when equal stamps are not proof enough.
bool NotesWindow::unchangedOnDisk(const QString &path) const
{
    const platform::FileStamp now = platform::fileStamp(path);
    if (now != m_stamp)
        return false;
    // Two equal stamps of an absent file also mean no change: the note is still missing, as after
    // deleteNote().
    if (!now.exists || platform::settled(now))
        return true;
    const auto bytes = platform::readBytes(path);
    // A file that cannot be read counts as changed, which leads to a question instead of a silent
    // overwrite.
    return bytes && QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256) == m_digest;
}

void NotesWindow::tell(const QString &text)
{
    m_services.dialogs->message(text, programTitle);
}

void NotesWindow::openNote()
{
    const QList<QListWidgetItem *> selected = File1->selectedItems();
    if (selected.isEmpty())
        return;
    const QString name = notes::listedName(selected.first()->text());
    // Choosing a note replaces the editor's text: unsaved edits are offered for saving first.
    if (qsave() == Asked::SaveFailed)
        return;
    // The blank in between makes the next line a real change even when the open note is picked
    // again. lblnameChange() ignores the blank itself.
    lblname->setText(QString());
    lblname->setText(name);
    // When another note could not be read, lblnameChange() has put the earlier name back, so the
    // texts differ and the chooser stays up for another pick.
    if (lblname->text() == name)
        hideChooser();
}

// A new name loads its note. A note that cannot be read leaves the editor and the name as they
// were, with a message.
void NotesWindow::lblnameChange()
{
    const QString name = lblname->text();
    // An empty name is the first half of the clear-and-set step used to reload, so it must not
    // reach the disk.
    if (m_quiet || name.isEmpty())
        return;
    const notes::NamedFile file = notes::namedNoteFile(notesFolder(), name);
    std::optional<QByteArray> bytes;
    platform::FileError why = platform::FileError::NotFound;
    // Stamped before the read: a change during the read then shows at the next save.
    const platform::FileStamp stamp = file.ok() ? platform::fileStamp(file.path) : platform::FileStamp();
    if (file.ok())
        bytes = platform::readBytes(file.path, &why);
    if (!bytes) {
        tell(file.ok() ? QStringLiteral("The note %1 could not be read from %2. %3").arg(name, notesFolder(), platform::describe(why))
                       : notes::nameFaultText(file.fault, noteKind));
        // Restoring the name without the guard would load the earlier note again and throw away
        // unsaved edits in the editor.
        m_quiet = true;
        lblname->setText(m_shownName);
        m_quiet = false;
        return;
    }
    txthelp->setPlainText(notes::noteText(*bytes));
    // Must follow setPlainText(), which raised the flag.
    setAltered(false);
    // The name and the stamp move on only after a successful read, so they keep matching the text
    // in the editor.
    m_shownName = name;
    keepStamp(file.path, stamp, *bytes);
}

// Appends the editor's text to the named note, then loads the whole file. With "abc" already in
// the note and "def" in the editor, the file ends as two lines and the editor shows both.
void NotesWindow::createNote()
{
    const QString answer = m_services.dialogs->input(QStringLiteral("Enter a name for file"),
                                                     QStringLiteral("InputBox Demo"), dateAnswer(m_services.clock));
    const notes::NamedFile file = notes::noteFile(notesFolder(), answer);
    // Tested before the fault, so a name of blanks alone ends the call without a message.
    if (file.name.isEmpty())
        return;
    if (!file.ok()) {
        tell(notes::nameFaultText(file.fault, noteKind));
        return;
    }
    // Comes before the question below, so the user is not asked to agree to something that is then
    // refused.
    if (platform::writeProtected(file.path)) {
        tell(QStringLiteral("The note %1 is read-only; nothing was added to it.").arg(file.name));
        return;
    }
    if (QFileInfo::exists(file.path)
        && !m_services.dialogs->ask(QStringLiteral("The note %1 exists already. Do you want to add the text in the editor to its end?")
                                        .arg(file.name),
                                    QStringLiteral("Create New File")))
        return;
    platform::FileError why = platform::FileError::WriteFailed;
    // On failure the name, the editor and the altered flag stay as they were, so the text can
    // still be saved elsewhere.
    if (!platform::appendBytes(file.path, notes::noteBytes(editorText()), &why)) {
        tell(notSaved(why, file.path));
        return;
    }
    // Loads the file just written, which also clears the altered flag and takes a stamp. No
    // qsave() is needed, since the editor's text is already in the file.
    lblname->setText(QString());
    lblname->setText(file.name);
    refreshFiles();
    hideChooser();
}

// False when nothing was written: a failure (said), or the user's Cancel. Keeping the file on
// disk instead reloads it, which leaves nothing to save.
bool NotesWindow::savenotes()
{
    // The label's name is used as it stands, without the rules for typed names, so a listed name
    // with unusual characters is saved to the file it came from.
    const notes::NamedFile file = notes::namedNoteFile(notesFolder(), lblname->text());
    if (!file.ok()) {
        tell(notes::nameFaultText(file.fault, noteKind));
        return false;
    }
    if (platform::writeProtected(file.path)) {
        tell(QStringLiteral("The note %1 is read-only, so it was not saved. Make the file writable, or create a new "
                            "note for the text.")
                 .arg(file.name));
        return false;
    }
    // Has to run before the editor's text is collected, because a reload replaces that text.
    switch (checkDisk(file.path)) {
    case OnDisk::Write:
        break;
    case OnDisk::Reloaded:
        // Counts as success: editor and file agree again, so qsave() lets its caller go on.
        return true;
    case OnDisk::Cancelled:
        return false;
    }
    const QByteArray bytes = notes::noteBytes(editorText());
    platform::FileError why = platform::FileError::WriteFailed;
    if (!platform::replaceFile(file.path, bytes, &why)) {
        tell(notSaved(why, file.path));
        return false;
    }
    // Stamped after the write, so the next save recognises this window's own output as unchanged.
    keepStamp(file.path, platform::fileStamp(file.path), bytes);
    setAltered(false);
    return true;
}

// A note file that changed since this window last read or wrote it is never overwritten
// unasked, nor is one this window never read (a save before any note was opened writes NAME,
// which may hold an earlier session's text).
NotesWindow::OnDisk NotesWindow::checkDisk(const QString &path)
{
    const QString name = lblname->text();
    // The stamp belongs to another file and says nothing about this one, so mere existence decides
    // whether to ask.
    if (path != m_stampPath) {
        if (!QFileInfo::exists(path))
            return OnDisk::Write;
        return m_services.dialogs->ask(QStringLiteral("A note %1 is already on the disk, and it was not opened here. Do "
                                                      "you want to replace it with the text in the editor?")
                                           .arg(name),
                                       QStringLiteral("Save File"))
                   ? OnDisk::Write
                   : OnDisk::Cancelled;
    }
    if (unchangedOnDisk(path))
        return OnDisk::Write;
    // The stamp differs and the file is gone, so there is nothing to reload and the question
    // offers only writing it again.
    if (!QFileInfo::exists(path)) {
        return m_services.dialogs->ask(QStringLiteral("The note %1 was deleted from the disk after it was opened. Do you "
                                                      "want to save the text in the editor as %1 again?")
                                           .arg(name),
                                       QStringLiteral("Save File"))
                   ? OnDisk::Write
                   : OnDisk::Cancelled;
    }
    const int choice = m_services.dialogs->choose(
        QStringLiteral("The note %1 was changed on the disk after it was opened, perhaps by another program. Do you want "
                       "to replace it with the text in the editor, or keep the file on the disk and load it again "
                       "(your changes here are then lost)?")
            .arg(name),
        QStringLiteral("Save File"),
        {QStringLiteral("Replace"), QStringLiteral("Keep and Reload"), QStringLiteral("Cancel")});
    if (choice == 0)
        return OnDisk::Write;
    // The result is the button's position: 0 replaces, 1 reloads, and anything else is taken as
    // Cancel, so an unexpected answer does not overwrite the file.
    if (choice != 1)
        return OnDisk::Cancelled;
    // Reloads through lblnameChange(), which clears the altered flag only when the read succeeds;
    // the result below relies on that.
    lblname->setText(QString());
    lblname->setText(name);
    // A file that could not be read again leaves the editor as it was: still to be saved.
    return altered() ? OnDisk::Cancelled : OnDisk::Reloaded;
}

NotesWindow::Asked NotesWindow::qsave()
{
    if (!altered())
        return Asked::NotAltered;
    // Declining leaves the altered flag set, so a window that is then only hidden asks again the
    // next time.
    if (!m_services.dialogs->ask(
            QStringLiteral("File has been altered. Do you want to save changes to the file: ") + lblname->text() + u'?',
            QStringLiteral("Save File")))
        return Asked::Declined;
    // SaveFailed also covers a Cancel in checkDisk(). Callers stop on it alone, which keeps the
    // text on the screen.
    return savenotes() ? Asked::Saved : Asked::SaveFailed;
}

// Removes the file but leaves the name, the text and the altered flag alone, so the text can still
// be saved under the same name.
void NotesWindow::deleteNote()
{
    const QString name = lblname->text();
    if (!m_services.dialogs->ask(QStringLiteral("Do you want to delete file: ") + name + u'?', QStringLiteral("Delete File")))
        return;
    const notes::NamedFile file = notes::namedNoteFile(notesFolder(), name);
    if (file.ok()) {
        // The stamp is taken again after the removal: absent now and absent at the next save
        // compare equal in unchangedOnDisk(), and no question follows.
        platform::removeFile(file.path);
        // Deleted here on purpose: a save afterwards writes the text back without asking.
        if (file.path == m_stampPath)
            keepStamp(file.path, platform::fileStamp(file.path), QByteArray());
    }
    showChooser();
    refreshFiles();
}

void NotesWindow::printNote()
{
    // Any result other than Failed passes without a message.
    if (m_services.printer->printDocument(*txthelp->document()) == platform::PrintResult::Failed)
        tell(QStringLiteral("The note could not be printed."));
}

// Hides the window but leaves m_loaded set, so the next open() returns to the same note. The close
// box instead goes through closeEvent().
void NotesWindow::closeWindow()
{
    if (qsave() == Asked::SaveFailed)
        return;
    hide();
}

// The close box unloads the window: the next opening starts afresh.
void NotesWindow::closeEvent(QCloseEvent *event)
{
    // After allowEnd() has agreed, the user has already answered, and asking twice could stop a
    // program that is ending.
    if (!m_ended && qsave() == Asked::SaveFailed) {
        event->ignore();
        return;
    }
    // Makes the next open() run load(), which drops the note and its text, and lets allowEnd()
    // pass without asking.
    m_loaded = false;
    event->accept();
}

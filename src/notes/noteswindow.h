#pragma once

#include "platform/services.h"
#include "platform/textfile.h"

#include <QMainWindow>

class ChangeLabel;
class FolderList;
class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;
class PaintedPanel;

namespace text {
struct FeatureContext;
}

// The Notes window: a small editor for study notes, each a ".not" file in a folder the user
// picks in the chooser `picopen`. A separate window of its own; the main window owns it.
//
// A note is never lost: every way of leaving altered text (choosing another note, Close, the
// close box, ending the program) asks to save first, and a save that fails says so, keeps the
// text and the altered flag, and keeps the window open.
class NotesWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit NotesWindow(const text::FeatureContext &context);
    ~NotesWindow() override;

    // Opening from the main window: loads the window when it is not loaded (the first time and
    // after its close box), asks for a note when none is open, then shows it.
    void open();

    // The program is about to end: offers to save an altered note. False when the user chose
    // to save and the save failed, so the program must not end.
    bool allowEnd();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class Asked { NotAltered, Saved, Declined, SaveFailed };
    // What a save does about a note file that changed on disk since it was read or written here.
    enum class OnDisk { Write, Reloaded, Cancelled };

    void createControls();
    void createChooser(QWidget *area);
    void createMenu();
    void load();
    void showChooser();
    void hideChooser();
    void refreshFiles();
    void chooseDrive(int index);
    void openNote();
    void lblnameChange();
    void createNote();
    bool savenotes();
    OnDisk checkDisk(const QString &path);
    void keepStamp(const QString &path, const platform::FileStamp &stamp, const QByteArray &bytes);
    bool unchangedOnDisk(const QString &path) const;
    Asked qsave();
    void deleteNote();
    void printNote();
    void closeWindow();

    bool altered() const;
    void setAltered(bool altered);
    QString notesFolder() const;
    void tell(const QString &text);
    QString notSaved(platform::FileError why, const QString &path) const;
    QString editorText() const;

    platform::Services m_services;
    bool m_loaded = false;
    bool m_ended = false;
    bool m_quiet = false;      // writes of lblname that must not load a note
    QString m_shownName;       // the name whose text the editor holds
    // The note file as it was when last read or written here, so a save can tell that another
    // program (or another copy of this one) changed it meanwhile.
    // A file changed again within the same tick of the file clock keeps its stamp: for a file
    // changed lately, its content's digest tells.
    QString m_stampPath;
    platform::FileStamp m_stamp;
    QByteArray m_digest;

    // Controls, named as the window's design names them (also their objectNames).
    ChangeLabel *lblname = nullptr;
    QTextEdit *txthelp = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command13 = nullptr;
    QPushButton *Command12 = nullptr;
    PaintedPanel *picopen = nullptr;
    QComboBox *Drive1 = nullptr;
    FolderList *Dir1 = nullptr;
    QListWidget *File1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *lblc = nullptr;
    QAction *f2 = nullptr;
    QAction *f3 = nullptr;
    QAction *f4 = nullptr;
    QAction *f6 = nullptr;
    QAction *f8 = nullptr;
};

#pragma once

#include <QString>

// Names the user gives to bookmarks and notes become file names in one folder. Every reader and
// writer of those files turns a name into its path here, so no name reaches outside its folder.
namespace notes {

// Why a name cannot name a file.
enum class NameFault {
    None,
    ControlCharacter, // a tab, a line end or another control character
    OnlyDots,         // ".", ".." and the like
    Slash,            // a name taken as it stands (never from the rules) holding a slash
};

// A name after the rules, with the path of its file (spelled as on disk when a file of that
// name exists in another letter case). `path` is empty when `fault` is set.
struct NamedFile
{
    QString name;
    QString path;
    NameFault fault = NameFault::None;

    bool ok() const { return fault == NameFault::None; }
};

// The name rules: a double quote becomes two apostrophes, a backslash or a slash one
// apostrophe; then blanks are trimmed from both ends. Nothing else changes.
QString applyNameRules(const QString &typed);

// Why a name (after the rules) cannot name a file, or None.
NameFault nameFault(const QString &name);

// folder + name + ".bkm"; an empty name gives ".bkm".
NamedFile bookmarkFile(const QString &dataFolder, const QString &typed);
// folder + name + ".not".
NamedFile noteFile(const QString &notesFolder, const QString &typed);

// A file as a file list shows it (" Psalm day.BKM", "a\"b.bkm"): the very name read from the
// folder, so the entry chosen is the file reached. The rules are for names the user types and
// never change a listed name; only a name no listing could hold (a slash, a control character,
// dots alone) is refused. `name` is the entry without its last four characters.
NamedFile listedFile(const QString &folder, const QString &entry);
// folder + name + ".not" for a name as it stands (the open note's name, made by the rules when
// it was typed or read from a listing), spelled as on disk.
NamedFile namedNoteFile(const QString &notesFolder, const QString &name);

// The message for a refused name, naming the kind of file ("bookmark", "note").
QString nameFaultText(NameFault fault, const QString &kind);

} // namespace notes

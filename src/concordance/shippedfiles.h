#pragma once

#include <QByteArray>
#include <QString>

// The concordance files the program ships with, made by its own builder.
namespace concordance {

// "BKMK.DAT": one bookmark record (name, book, chapter) per place of the story menu.
QByteArray storyBookmarks();

// Builds "CONCORD.DAT" and "CONCORD2.DAT" in `dataFolder` from its word list and both versions'
// texts, and writes "BKMK.DAT". False, with a reason, when any of them could not be made.
bool makeShippedFiles(const QString &dataFolder, QString *reason);

} // namespace concordance

#pragma once

#include <QByteArray>
#include <QString>

// Small data folders for tests.
namespace fixture {

// Writes `bytes` to folder/name, creating folders on the way.
void writeFile(const QString &folder, const QString &name, const QByteArray &bytes);
QByteArray fileBytes(const QString &path);

// The verse text the generated book files hold: "<Book> <chapter>:<verse>".
QString verseText(const QString &book, int chapter, int verse);

// A data folder holding all 66 books in KJV and NEW with their real chapter counts, three
// verses a chapter (NEW verses start "New "), and the shipped chapter index.
void makeDataFolder(const QString &folder);

// The shipped data folder of the source tree (read only: never start the window in it).
QString shippedDataFolder();

} // namespace fixture

namespace fixture {

// Makes a folder read-only for as long as it lives, for root too: the process gives up its
// right to override file permissions meanwhile. writable() tells whether that took effect.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    bool writable() const;

private:
    QString m_folder;
    bool m_droppedOverride = false;
};

} // namespace fixture

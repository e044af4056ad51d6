#pragma once

#include <QListWidget>

// A folder list: the folders from the top of the drive down to the current one, then the
// current folder's own folders, indented as a tree. Activating an entry (a double click or
// Enter) moves there; every move emits changed().
class FolderList : public QListWidget
{
    Q_OBJECT
public:
    FolderList(const QString &objectName, QWidget *parent);

    const QString &path() const { return m_path; }
    // A folder that does not exist is refused (false) and the list stays where it was.
    bool setPath(const QString &path);
    // Lists the current folder again (its subfolders may have changed).
    void refresh();

Q_SIGNALS:
    void changed();

private:
    void enter(QListWidgetItem *item);

    QString m_path;
};

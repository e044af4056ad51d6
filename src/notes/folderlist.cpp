/*
 * Shows the way down to the current folder and that folder's subfolders as an indented list.
 * setPath() is the one place where the path changes, and it rebuilds the list before emitting
 * changed(), so listeners find both in step. Items carry their full path as user data, which
 * enter() reads back.
 */
#include "folderlist.h"

#include <QDir>
#include <QFileInfo>

FolderList::FolderList(const QString &objectName, QWidget *parent) : QListWidget(parent)
{
    setObjectName(objectName);
    connect(this, &QListWidget::itemActivated, this, &FolderList::enter);
}

bool FolderList::setPath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isDir())
        return false;
    const QString absolute = QDir::cleanPath(info.absoluteFilePath());
    // Compared after cleaning, so "/a/b/../b" is no move from "/a/b": the list is rebuilt but
    // changed() stays silent.
    const bool moved = absolute != m_path;
    m_path = absolute;
    refresh();
    if (moved)
        Q_EMIT changed();
    return true;
}

void FolderList::refresh()
{
    clear();
    QStringList chain;
    QDir walk(m_path);
    // Climbs to the root, putting each parent in front: "/a/b" gives "/", "/a", "/a/b" at depths 0
    // to 2, and its subfolders get depth 3.
    do {
        chain.prepend(walk.absolutePath());
    } while (walk.cdUp());
    int depth = 0;
    const auto add = [this](const QString &caption, const QString &path, int indent, bool current) {
        auto *item = new QListWidgetItem(QString(indent * 2, u' ') + caption, this);
        item->setData(Qt::UserRole, path);
        if (current)
            setCurrentItem(item);
    };
    for (const QString &folder : chain) {
        // A root has no file name, so its whole path serves as the caption.
        const QString name = QFileInfo(folder).fileName();
        add(name.isEmpty() ? folder : name, folder, depth++, folder == m_path);
    }
    const QStringList children = QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &child : children)
        add(child, QDir(m_path).filePath(child), depth, false);
}

void FolderList::enter(QListWidgetItem *item)
{
    if (!item)
        return;
    // The list is rebuilt by the move, so not inside the view's own signal.
    const QString path = item->data(Qt::UserRole).toString();
    // The path is captured by value because the rebuild deletes the item.
    QMetaObject::invokeMethod(this, [this, path] { setPath(path); }, Qt::QueuedConnection);
}

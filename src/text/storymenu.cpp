/*
 * Builds a menu of story groups on the given bar: first one submenu per group, then one action per
 * story, placed by the story's index into those submenus.
 */
#include "storymenu.h"

#include "stories.h"

#include <QMenu>
#include <QMenuBar>
#include <vector>

namespace text {

void addStoryMenu(QMenuBar *bar, QObject *context, const std::function<void(const QString &, const QString &)> &jump)
{
    QMenu *storiesMenu = bar->addMenu(QStringLiteral("Bible &Stories"));
    storiesMenu->setObjectName(QStringLiteral("dd1"));
    std::vector<QMenu *> submenus;
    for (const StoryMenu &menu : storyMenus()) {
        QMenu *submenu = storiesMenu->addMenu(QString::fromUtf8(menu.caption));
        submenu->setObjectName(QString::fromLatin1(menu.name));
        submenus.push_back(submenu);
    }
    for (const Story &story : stories()) {
        // at() throws std::out_of_range when story.menu has no submenu, so both tables must agree.
        QAction *entry = submenus.at(story.menu)->addAction(QString::fromUtf8(story.caption));
        entry->setObjectName(QString::fromLatin1(story.name));
        const QString book = QString::fromUtf8(story.book);
        const QString chapter = QString::number(story.chapter);
        // The lambda holds copies, since the locals end with this pass; destroying context also
        // ends the connection.
        QObject::connect(entry, &QAction::triggered, context, [jump, book, chapter] { jump(book, chapter); });
    }
}

} // namespace text

/*
 * Adds the export entry to the file menu and runs the export from choosing to reporting.
 * exportStudy asks for the notes folder, then for the page, and an empty answer to either ends it
 * without a message. It then gathers the study for the reading area's current version, writes it
 * and shows one message for success or failure.
 */
#include "exportcontrol.h"

#include "platform/panelkit.h"
#include "platform/programtitle.h"
#include "studyexport.h"
#include "text/readingarea.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace reading {

ExportControl::ExportControl(QMenu *fileMenu, QAction *before, const text::FeatureContext &context, std::function<QString()> notesFolder)
    : QObject(fileMenu), m_context(context), m_notesFolder(std::move(notesFolder))
{
    setObjectName(QStringLiteral("exportControl"));
    auto *entry = new QAction(QStringLiteral("&Export Study…"), fileMenu);
    entry->setObjectName(QStringLiteral("exportStudy"));
    fileMenu->insertAction(before, entry);
    if (!m_context.services.files) {
        entry->setEnabled(false);
        entry->setToolTip(QStringLiteral("No file chooser is available."));
    }
    connect(entry, &QAction::triggered, this, &ExportControl::exportStudy);
}

bool ExportControl::exportStudy()
{
    platform::FileChooser *files = m_context.services.files;
    // Checked here too, since this public method can be called without going through the disabled
    // entry.
    if (!files)
        return false;
    const QString start = m_notesFolder ? m_notesFolder() : QString();
    // The data folder is proposed when no function was given or it returns nothing.
    const QString notesFolder = files->folder(QStringLiteral("Export Study: the folder of the notes"), start.isEmpty() ? m_context.dataFolder : start);
    if (notesFolder.isEmpty())
        return false;
    QString page = files->saveFileName(QStringLiteral("Export Study"), QDir::home().filePath(QStringLiteral("Veltara study.html")),
                                       QStringLiteral("Web pages (*.html *.htm)"));
    if (page.isEmpty())
        return false;
    // A chosen "study" becomes "study.html", while "study.htm" stays as it is.
    if (QFileInfo(page).suffix().isEmpty())
        page += QStringLiteral(".html");

    QString why;
    bool written = false;
    Study study;
    {
        // The block destroys wait before a message opens; study and why are declared outside
        // because the messages use them.
        WaitCursor wait;
        text::ReadingArea *reading = m_context.reading;
        study = gatherStudy(m_context.dataFolder, reading->textFolder(), reading->version(), notesFolder);
        written = writeStudy(page, study, &why);
    }
    if (!written) {
        m_context.services.dialogs->message(QStringLiteral("The study could not be exported. ") + why, platform::programTitle);
        return false;
    }
    // Both paths go in one arg call, so a percent sign and digit in the first is not filled by the
    // second.
    m_context.services.dialogs->message(QStringLiteral("The study was exported: %1 bookmarks and %2 notes in %3, the bookmarks also in %4.")
                                            .arg(study.bookmarks.size())
                                            .arg(study.notes.size())
                                            .arg(QDir::toNativeSeparators(page), QDir::toNativeSeparators(csvPathFor(page))),
                                        platform::programTitle);
    return true;
}

} // namespace reading

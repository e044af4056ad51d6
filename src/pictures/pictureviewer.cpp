/*
 * Shows one picture of the book at a time with its title and caption, chosen by a scroll bar whose
 * value is the index into m_entries. A changed value leads through showEntry() to
 * showPictureFile(), which loads through the cache while the viewer is open and otherwise only
 * remembers the file in m_pendingFile. Opening the viewer then loads the remembered file in
 * setVisible().
 */
#include "pictureviewer.h"

#include "pictures/picturebox.h"
#include "platform/textfile.h"
#include "platform/twips.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

using platform::twipsRect;

namespace pictures {

namespace {
const QString serif = QStringLiteral("Times New Roman");
}

PictureViewer::PictureViewer(const text::FeatureContext &context, QWidget *parent)
    : FeaturePanel(QStringLiteral("picp"), twipsRect(360, 240, 5895, 7215), QColor(0xff, 0xff, 0xff),
                   QColor(0xe9, 0xdc, 0xbc), parent, 0.55),
      m_context(context)
{
    setAccessibleName(QStringLiteral("Picture viewer"));
    createControls();
    hide();
}

void PictureViewer::createControls()
{
    QFont italic = designFont(serif, 14.25, false);
    italic.setItalic(true);

    LBLPICP = makeLabel(QStringLiteral("LBLPICP"), QString(), twipsRect(0, 0, 5895, 855), this);
    LBLPICP->setAlignment(Qt::AlignCenter);
    LBLPICP->setFont(italic);

    pick = new PictureBox(QStringLiteral("pick"), twipsRect(720, 840, 4575, 5295), this);
    // Replaces the box's pointing hand, since a click on this picture is connected to nothing
    // here.
    pick->setCursor(Qt::ArrowCursor);

    lblvs = makeLabel(QStringLiteral("lblvs"), QString(), twipsRect(720, 6120, 4455, 375), this);
    lblvs->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblvs->setFont(italic);

    picnm = new QScrollBar(Qt::Horizontal, this);
    picnm->setObjectName(QStringLiteral("picnm"));
    picnm->setAccessibleName(QStringLiteral("Picture of the chapter"));
    picnm->setGeometry(twipsRect(840, 6380, 4215, 255));
    picnm->setRange(0, 0);
    picnm->setSingleStep(1);
    picnm->setPageStep(1);
    connect(picnm, &QScrollBar::valueChanged, this, &PictureViewer::picnmChange);

    Command32 = makeButton(QStringLiteral("Command32"), QStringLiteral("Paint"), twipsRect(840, 6720, 1815, 330), this);
    Command32->setFont(designFont(serif, 14.25));
    Command37 = makeButton(QStringLiteral("Command37"), QStringLiteral("Close Pictures"), twipsRect(3000, 6720, 2055, 330), this);
    Command37->setFont(designFont(serif, 14.25));

    // The viewer's closer hides it only: it never locked the feature buttons.
    connect(Command37, &QPushButton::clicked, this, &QWidget::hide);
    connect(Command32, &QPushButton::clicked, this, [this] {
        Q_EMIT paintRequested({m_shownFile, title(), caption(), m_clicked.reference, m_clicked.author});
    });
}

void PictureViewer::setEntries(const QList<CatalogueRecord> &entries)
{
    m_entries = entries;
    {
        // A shorter range can move the bar's value and signal it; blocked here, the entry is shown
        // just once, by the call at the end. For seven entries the range is 0..6.
        const QSignalBlocker quiet(picnm);
        picnm->setRange(0, std::max<int>(0, int(entries.size()) - 1));
    }
    // An empty list clears the texts but leaves the last picture in place.
    if (m_entries.isEmpty()) {
        LBLPICP->clear();
        lblvs->clear();
        return;
    }
    showEntry(picnm->value());
}

int PictureViewer::position() const
{
    return picnm->value();
}

void PictureViewer::setPosition(int position)
{
    picnm->setValue(position);
}

void PictureViewer::showEntryAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    // setValue() signals only a real change, so an entry at the current position has to be shown
    // directly, for instance after showPicture() has replaced it.
    if (picnm->value() != index)
        picnm->setValue(index);
    else
        showEntry(index);
}

void PictureViewer::showEndMarker()
{
    showPictureFile(endMarkerPath(m_context.dataFolder));
    LBLPICP->clear();
    lblvs->clear();
}

// Leaves the scroll bar alone, so position() still gives the entry chosen before.
void PictureViewer::showPicture(const PictureSelection &picture)
{
    showPictureFile(picture.file);
    LBLPICP->setText(picture.title);
    lblvs->setText(picture.caption);
}

QString PictureViewer::title() const
{
    return LBLPICP->text();
}

QString PictureViewer::caption() const
{
    return lblvs->text();
}

const QImage &PictureViewer::shownImage() const
{
    return pick->image();
}

void PictureViewer::picnmChange()
{
    showEntry(picnm->value());
}

void PictureViewer::showEntry(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    const CatalogueRecord &entry = m_entries.at(index);
    showPictureFile(pictureFile(picturesFolder(m_context.dataFolder), entry.name));
    LBLPICP->setText(entry.name);
    lblvs->setText(entry.reference);
}

// A picture that cannot be loaded leaves the one shown before. While the viewer is hidden
// the picture is decoded only when the viewer opens; a file that is not there is passed over
// at once, so the one before it stays.
void PictureViewer::showPictureFile(QString file)
{
    if (isHidden()) {
        // A later file replaces the remembered one, so several moves while hidden cost one decode
        // on opening.
        if (QFileInfo(file).isFile())
            m_pendingFile = file;
        return;
    }
    // setVisible() passes m_pendingFile itself, so the parameter has to be a copy: through a
    // reference, this line would empty the name before it is loaded.
    m_pendingFile.clear();
    const QImage image = m_cache.load(file, pick->pictureSize());
    if (image.isNull())
        return;
    pick->setImage(image);
    // Set only after a successful load, so paintRequested() names the file whose picture is really
    // in the box.
    m_shownFile = file;
}

void PictureViewer::setVisible(bool visible)
{
    // The base call comes first: while the viewer still counted as hidden, showPictureFile() would
    // only remember the file again.
    FeaturePanel::setVisible(visible);
    if (visible && !m_pendingFile.isEmpty())
        showPictureFile(m_pendingFile);
}

} // namespace pictures

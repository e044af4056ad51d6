/*
 * Builds a panel of one centred heading and one button, and passes the button's click on as the
 * panel's own closed signal.
 */
#include "placeholderpanel.h"

#include "platform/twips.h"

#include <QLabel>
#include <QPushButton>

using platform::twipsToPixels;

PlaceholderPanel::PlaceholderPanel(const QString &objectName, const QString &title, const QRect &place, const QString &closer,
                                   const QString &closeCaption, QWidget *parent)
    : FeaturePanel(objectName, place, QColor(0xfb, 0xf3, 0xdc), QColor(0xd9, 0xc2, 0x8e), parent)
{
    setFrameShape(QFrame::Box);
    QLabel *heading = makeLabel(QString(), title, QRect(0, twipsToPixels(120), place.width(), twipsToPixels(375)), this);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(designFont(QStringLiteral("Times New Roman"), 14.25));
    const int closeWidth = twipsToPixels(2175);
    // The button is 375 twips high and starts 615 above the bottom edge, which leaves 240 below
    // it.
    QPushButton *close = makeButton(closer, closeCaption,
                                    QRect((place.width() - closeWidth) / 2, place.height() - twipsToPixels(615), closeWidth, twipsToPixels(375)), this);
    connect(close, &QPushButton::clicked, this, &FeaturePanel::closed);
    // Hidden explicitly, or it would appear together with its parent.
    hide();
}

#pragma once

#include "platform/panelkit.h"

// The panel of a feature still to come: its title and its closer, nothing else.
class PlaceholderPanel : public FeaturePanel
{
    Q_OBJECT
public:
    PlaceholderPanel(const QString &objectName, const QString &title, const QRect &place, const QString &closer,
                     const QString &closeCaption, QWidget *parent);
};

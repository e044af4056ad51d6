#pragma once

#include "platform/panelkit.h"
#include "settings.h"

#include <array>

class QComboBox;
class QLabel;
class QPushButton;

namespace fonts {

// The fonts panel: face, size and style boxes, two samples, Save and Close. The window decides
// what choosing and saving do; the panel only holds the choice and shows it.
class FontsPanel : public FeaturePanel
{
    Q_OBJECT
public:
    explicit FontsPanel(QWidget *parent);

    FontChoice choice() const;
    void setChoice(const FontChoice &choice);
    // Replaces the face list: one entry per family (a foundry tag such as " [urw]" dropped,
    // blanks trimmed), in alphabetical order.
    void setFaces(const QStringList &faces);
    void setSizes(const QStringList &sizes);
    void setStyles(const QStringList &styles);

    // Shows the choice on both samples; stops quietly at the first value they refuse.
    void seefont();

    QComboBox *Combo1;
    QComboBox *Combo2;
    QComboBox *Combo3;
    std::array<QLabel *, 2> lblf;
    QPushButton *Command36;
    QPushButton *Command24;

Q_SIGNALS:
    // A face, size or style was chosen from a list.
    void chosen();
    // Save was clicked.
    void saveRequested();
};

} // namespace fonts

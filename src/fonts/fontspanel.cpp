/*
 * Turns three editable boxes into a FontChoice and back, and previews it on two sample labels. The
 * boxes themselves are the state: choice() reads their edit text and setChoice() writes it, with
 * no second copy kept. Picking from a list or clicking Save only emits a signal; applying and
 * storing the choice is left to whoever is connected.
 */
#include "fontspanel.h"

#include "platform/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

using platform::twipsRect;

namespace fonts {

namespace {
QComboBox *makeCombo(const QString &name, const QRect &place, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    // A typed value that the list lacks is allowed, but Enter must not add it to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setGeometry(place);
    return combo;
}

QLabel *makeSample(const QString &name, const QString &text, const QRect &place, QWidget *parent)
{
    QLabel *label = makeLabel(name, text, place, parent);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    label->setAutoFillBackground(true);
    return label;
}

// Replaces a box's list and keeps the text typed in it.
void replaceItems(QComboBox *combo, const QStringList &items)
{
    // clear() empties the edit text and adding to an empty box selects its first row, so the text
    // is saved first and put back last. A typed "11" survives although the new list may not
    // contain it.
    const QString typed = combo->currentText();
    combo->clear();
    combo->addItems(items);
    combo->setEditText(typed);
}
} // namespace

FontsPanel::FontsPanel(QWidget *parent)
    : FeaturePanel(QStringLiteral("Picture23"), twipsRect(800, 1800, 4935, 5295), QColor(0xc8, 0xff, 0xff),
                   QColor(0x40, 0xc0, 0xd0), parent)
{
    setFrameShape(QFrame::Box);

    QLabel *title = makeLabel(QStringLiteral("Label19(0)"), QStringLiteral("FONTS"), twipsRect(1680, 120, 1575, 375), this);
    title->setAlignment(Qt::AlignCenter);
    title->setFrameShape(QFrame::Box);
    title->setFont(designFont(QStringLiteral("Times New Roman"), 14.25));
    setColours(title, QColor(0, 0, 0x80));

    Combo1 = makeCombo(QStringLiteral("Combo1"), twipsRect(480, 1320, 3975, 480), this);
    Combo1->setFont(designFont(QStringLiteral("MS Sans Serif"), 13.5));
    Combo2 = makeCombo(QStringLiteral("Combo2"), twipsRect(480, 1920, 975, 480), this);
    Combo3 = makeCombo(QStringLiteral("Combo3"), twipsRect(1680, 1920, 2775, 480), this);
    // The boxes have no caption on the panel; a screen reader says what each one holds.
    Combo1->setAccessibleName(QStringLiteral("Font"));
    Combo2->setAccessibleName(QStringLiteral("Size"));
    Combo3->setAccessibleName(QStringLiteral("Style"));
    lblf[0] = makeSample(QStringLiteral("lblf(0)"), QStringLiteral("A B C D E F G"), twipsRect(480, 2760, 3975, 615), this);
    lblf[1] = makeSample(QStringLiteral("lblf(1)"), QStringLiteral("a b c d e f g"), twipsRect(480, 3600, 3975, 495), this);
    Command36 = makeButton(QStringLiteral("Command36"), QStringLiteral("Save"), twipsRect(720, 4560, 1455, 375), this);
    Command24 = makeButton(QStringLiteral("Command24"), QStringLiteral("Close"), twipsRect(2880, 4560, 1455, 375), this);

    // The lists are still empty here; filling them later keeps these texts.
    setChoice({QStringLiteral("p"), QStringLiteral("10"), QStringLiteral("Regular")});
    // activated comes only from the user's pick, so setChoice() and the list setters do not set
    // off chosen.
    for (QComboBox *combo : {Combo1, Combo2, Combo3})
        connect(combo, &QComboBox::activated, this, &FontsPanel::chosen);
    connect(Command36, &QPushButton::clicked, this, &FontsPanel::saveRequested);
    connect(Command24, &QPushButton::clicked, this, &FeaturePanel::closed);
}

FontChoice FontsPanel::choice() const
{
    return {Combo1->currentText(), Combo2->currentText(), Combo3->currentText()};
}

void FontsPanel::setChoice(const FontChoice &choice)
{
    Combo1->setEditText(choice.name);
    Combo2->setEditText(choice.size);
    Combo3->setEditText(choice.style);
}

void FontsPanel::setFaces(const QStringList &faces)
{
    // Matches one bracketed tag at the very end with the blanks around it: "Fixed [misc]" becomes
    // "Fixed", while "A [x] [y]" loses only its last tag.
    static const QRegularExpression foundryTag(QStringLiteral("\\s*\\[[^\\]]*\\]\\s*$"));
    QStringList families;
    for (QString face : faces) {
        face.remove(foundryTag);
        face = face.trimmed();
        // Faces that differ only in their tag or in letter case become one entry, spelled like the
        // first of them.
        if (!face.isEmpty() && !families.contains(face, Qt::CaseInsensitive))
            families.append(face);
    }
    families.sort(Qt::CaseInsensitive);
    replaceItems(Combo1, families);
}

void FontsPanel::setSizes(const QStringList &sizes)
{
    replaceItems(Combo2, sizes);
}

void FontsPanel::setStyles(const QStringList &styles)
{
    replaceItems(Combo3, styles);
}

void FontsPanel::seefont()
{
    const FontChoice wanted = choice();
    for (QLabel *sample : lblf) {
        QFont font = sample->font();
        font.setFamily(wanted.name);
        // The face is applied before the size is checked, so it shows even when the size is
        // refused.
        sample->setFont(font);
        const auto points = fonts::fontPointSize(wanted.size);
        // Leaves the whole method, not just this turn: with the size "big" the first sample gets
        // the new face and the second is not reached.
        if (!points)
            return;
        font.setPointSizeF(*points);
        sample->setFont(font);
        // A style name that is not known keeps the bold and italic the sample already had.
        fonts::applyFontStyle(font, wanted.style);
        sample->setFont(font);
    }
}

} // namespace fonts

/*
 * Carries one font choice between the settings file, the fonts panel and the reading view. Until a
 * panel exists m_choice holds the choice; from then on choice() reads the panel's boxes, and both
 * saving and setfont() go through it. setfonts() brings the file's record to the view, while
 * setfont() applies the current choice without touching the file.
 */
#include "readingfont.h"

#include "fontspanel.h"
#include "platform/panelkit.h"
#include "platform/programtitle.h"
#include "text/readingarea.h"

#include <QPlainTextEdit>

namespace fonts {

ReadingFont::ReadingFont(const text::FeatureContext &context, QObject *parent) : QObject(parent), m_context(context) {}

FeaturePanel *ReadingFont::makePanel(QWidget *area)
{
    m_panel = new FontsPanel(area);
    m_panel->setFaces(m_context.services.printer->fontNames());
    m_panel->setSizes({QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("18")});
    m_panel->setStyles({QStringLiteral("Regular"), QStringLiteral("Italic"), QStringLiteral("Bold"), QStringLiteral("Bold Italic")});
    m_panel->setChoice(m_choice);
    m_panel->seefont();
    // Connected last, so nothing the panel emits while it is being filled reaches chooseFont() and
    // the view.
    connect(m_panel, &FontsPanel::chosen, this, &ReadingFont::chooseFont);
    connect(m_panel, &FontsPanel::saveRequested, this, &ReadingFont::saveFonts);
    return m_panel;
}

FontChoice ReadingFont::choice() const
{
    return m_panel ? m_panel->choice() : m_choice;
}

void ReadingFont::chooseFont()
{
    m_panel->seefont();
    setfont();
}

bool ReadingFont::save()
{
    QString why;
    if (writeSettings(m_context.dataFolder, choice(), &why))
        return true;
    m_context.services.dialogs->message(why, platform::programTitle);
    return false;
}

void ReadingFont::saveFonts()
{
    save();
    // After a failed save the file still holds its old record, and reading it back returns panel
    // and view to that.
    setfonts();
}

void ReadingFont::setfonts()
{
    const auto saved = readSettings(m_context.dataFolder);
    if (!saved)
        return;
    QPlainTextEdit *rtxt = m_context.reading->view();
    m_choice = *saved;
    if (m_panel) {
        m_panel->setChoice(*saved);
        m_panel->seefont();
    }
    // Set once: each change of the view's font lays its text out again. A size that is no
    // number changes the family alone.
    QFont font = rtxt->font();
    font.setFamily(saved->name);
    if (const auto points = fontPointSize(saved->size)) {
        font.setPointSizeF(*points);
        applyFontStyle(font, saved->style);
    }
    rtxt->setFont(font);
}

void ReadingFont::setfont()
{
    QPlainTextEdit *rtxt = m_context.reading->view();
    const FontChoice wanted = choice();
    QFont font = rtxt->font();
    font.setFamily(wanted.name);
    if (const auto points = fontPointSize(wanted.size))
        font.setPointSizeF(*points);
    // Unlike setfonts(), this applies the style even when the size is no number: "abc" with "Bold"
    // gives bold at the old size.
    applyFontStyle(font, wanted.style);
    rtxt->setFont(font);
}

void ReadingFont::setTextSize(const QString &size)
{
    // Starts from choice(), so a name or style picked in the panel but not yet saved survives the
    // zoom.
    FontChoice sized = choice();
    sized.size = size;
    m_choice = sized;
    if (m_panel) {
        m_panel->setChoice(sized);
        m_panel->seefont();
    }
    setfont();
}

} // namespace fonts

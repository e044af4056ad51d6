#pragma once

#include "settings.h"
#include "text/featurecontext.h"

#include <QObject>

class FeaturePanel;
class QWidget;

namespace fonts {

class FontsPanel;

// The reading font: the choice kept in the settings file "orvex.cfg", the fonts panel that
// changes it (built on its first opening) and the one text size that the zoom keys and the
// panel's size box share. The host registers the panel and asks for a save on exit.
class ReadingFont : public QObject
{
    Q_OBJECT
public:
    ReadingFont(const text::FeatureContext &context, QObject *parent);

    // The fonts panel, for the host's feature list (called once, on its first opening).
    FeaturePanel *makePanel(QWidget *area);

    // The settings file's font onto the reading view (and into the panel, when it exists).
    void setfonts();
    // Writes the choice into the settings file; says why when it cannot.
    bool save();
    // A new size from the zoom keys: the panel's size box follows, so a save keeps it.
    void setTextSize(const QString &size);
    // The panel's boxes when it exists, else the choice kept since the last read.
    FontChoice choice() const;

private:
    void chooseFont();
    void saveFonts();
    void setfont();

    text::FeatureContext m_context;
    FontsPanel *m_panel = nullptr;
    FontChoice m_choice{QStringLiteral("p"), QStringLiteral("10"), QStringLiteral("Regular")};
};

} // namespace fonts

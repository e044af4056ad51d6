#pragma once

#include "readingcolours.h"

#include <QObject>
#include <QPointer>
#include <vector>

class QPlainTextEdit;
class QTextDocument;
class QWidget;

namespace platform {
class Preferences;
}

namespace text {

class ReadingArea;

// The look of the reading text: the reading colours and the text size, shared by every view
// that shows text as the reading view does. The host makes one for the reading view and hands
// it to features as `context.look`.
//
// - The colours are the scheme kept in the preferences (`reading.colours`); setScheme() changes
//   it for every view at once and stores it.
// - The text size is the reading view's font size (the fonts panel's size box and the zoom keys
//   set it); a followed view takes that size in its own face.
//
// The reading area's verse marks take the scheme's verseMark colour.
//
// A feature window with a text view of its own calls follow(view) once: the view gets the
// reading palette and the text size now and whenever they change, and its found words and verse
// marks (characters coloured `term` or backed `verseMark`) are recoloured with the scheme.
// coloursChanged() and textSizeChanged() are there for anything else that must follow.
class ReadingLook : public QObject
{
    Q_OBJECT
public:
    ReadingLook(ReadingArea *reading, platform::Preferences *preferences, QObject *parent = nullptr);

    ColourScheme scheme() const { return m_scheme; }
    ReadingColours colours() const { return readingColours(m_scheme); }
    // Applies the scheme to every view and keeps it in the preferences; false (with the reason
    // in `why`) when the preferences file could not be written (the views change all the same).
    bool setScheme(ColourScheme scheme, QString *why = nullptr);

    // The reading view's point size.
    double textSize() const;

    void follow(QWidget *view);

    // Gives every character of `document` coloured as `from` says the colours of `to` instead:
    // found words and verse marks keep their meaning when the scheme changes.
    static void recolour(QTextDocument *document, const ReadingColours &from, const ReadingColours &to);

Q_SIGNALS:
    void coloursChanged(const text::ReadingColours &colours);
    void textSizeChanged(double points);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyColours(QWidget *view, const ReadingColours &from) const;
    void applySize(QWidget *view) const;

    ReadingArea *m_reading;
    QPlainTextEdit *m_view;
    platform::Preferences *m_preferences;
    ColourScheme m_scheme;
    double m_size = 0;
    std::vector<QPointer<QWidget>> m_followers;
};

} // namespace text

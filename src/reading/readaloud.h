#pragma once

#include "copytext.h"
#include "text/featurecontext.h"

#include <QObject>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;

namespace reading {

// View › Read Aloud (F5): reads the chapter aloud from the first verse in sight, marking the
// verse being read, and goes on into the next chapter (and book) until Stop: the same entry,
// Escape, moving the reader elsewhere, or closing the window. Speaks through the speech seam;
// without an engine or a sound output the entry is disabled and its tool tip says why.
// A submenu holds Pause, the rate and the voice (the rate and the voice are kept in the
// preferences).
class ReadAloud : public QObject
{
    Q_OBJECT
public:
    ReadAloud(QMenu *viewMenu, const text::FeatureContext &context);
    ~ReadAloud() override;

    bool reading() const { return m_reading; }
    // The verse being read (0 when none).
    int verse() const;

    void start();
    void stop();
    void setPaused(bool paused);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createEntries(QMenu *viewMenu);
    void fillVoices(QMenu *voices);
    // Disables the entry with the reason as its tool tip; false when speaking is possible.
    bool refuse(const QString &why);
    bool checkAvailable();
    void speakCurrent();
    void spoken(bool ok);
    bool nextChapter();
    void readChapter(int fromVerse);
    void chapterLoaded();
    // Ends reading; false when it was not reading.
    bool stopSpeaking();
    void setRate(const QString &value);
    void update();

    text::FeatureContext m_context;
    platform::Speech *m_speech;
    QAction *m_entry = nullptr;
    QAction *m_stop = nullptr;
    QAction *m_pause = nullptr;
    QActionGroup *m_rates = nullptr;
    bool m_reading = false;
    bool m_moving = false; // the chapter is changed by reading on
    std::vector<Verse> m_verses;
    std::size_t m_index = 0;
    int m_utterance = 0; // tells a late call back of a stopped utterance from the one in hand
};

} // namespace reading

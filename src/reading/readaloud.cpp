/*
 * Reads the chapter in the view aloud, one verse per utterance, and carries on through the
 * following chapters and books. start() finds the first verse in sight and readChapter() collects
 * the verses; speakCurrent() marks one and hands it to the engine, whose callback reaches
 * spoken(), and that moves to the next verse, the next chapter or the end. m_reading says whether
 * this loop runs, and m_index is the place in m_verses. A stop by the user, an engine failure, a
 * chapter change or the window closing goes through stopSpeaking(), which also cuts off late
 * callbacks.
 */
#include "readaloud.h"

#include "platform/preferences.h"
#include "platform/programtitle.h"
#include "platform/textfile.h"
#include "text/booktable.h"
#include "text/readingarea.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace reading {

namespace {

const QString rateKey = QStringLiteral("speech.rate");
const QString voiceKey = QStringLiteral("speech.voice");

// value is what the preferences keep and setRate() looks up, name is the menu entry's object name,
// which start() compares, and rate is the number given to the engine.
struct Rate
{
    const char *value;
    const char *caption;
    const char *name;
    double rate;
};
constexpr Rate rates[] = {{"slower", "S&lower", "speechSlower", -0.4},
                          {"normal", "&Normal Speed", "speechNormal", 0.0},
                          {"faster", "&Faster", "speechFaster", 0.4}};

QStringList viewLines(const QPlainTextEdit *view)
{
    QStringList lines;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}

} // namespace

ReadAloud::ReadAloud(QMenu *viewMenu, const text::FeatureContext &context)
    : QObject(viewMenu), m_context(context), m_speech(context.services.speech)
{
    setObjectName(QStringLiteral("readAloud"));
    createEntries(viewMenu);
    connect(m_context.reading, &text::ReadingArea::chapterLoaded, this, &ReadAloud::chapterLoaded);
    if (QWidget *window = m_context.reading->window())
        window->installEventFilter(this);
    if (!m_speech)
        refuse(QStringLiteral("Reading aloud needs a speech engine, and none is available."));
}

ReadAloud::~ReadAloud()
{
    // Silences the engine directly; stop() would also change the menu entries and the reading
    // area, which may be going away too.
    if (m_reading && m_speech)
        m_speech->stop();
}

void ReadAloud::createEntries(QMenu *viewMenu)
{
    viewMenu->setToolTipsVisible(true);
    m_entry = viewMenu->addAction(QStringLiteral("Read &Aloud"));
    m_entry->setObjectName(QStringLiteral("readAloud"));
    m_entry->setShortcut(QKeySequence(Qt::Key_F5));
    m_entry->setCheckable(true);
    // triggered is not sent by setChecked(), so update() can set the tick without starting or
    // stopping the reading.
    connect(m_entry, &QAction::triggered, this, [this](bool checked) { checked ? start() : stop(); });

    QMenu *options = viewMenu->addMenu(QStringLiteral("Read Aloud &Options"));
    options->setObjectName(QStringLiteral("readAloudMenu"));
    m_stop = options->addAction(QStringLiteral("&Stop Reading"));
    m_stop->setObjectName(QStringLiteral("stopReading"));
    m_stop->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(m_stop, &QAction::triggered, this, &ReadAloud::stop);
    // Escape stops reading wherever the focus is in the window, not only with the menu open.
    if (QWidget *window = m_context.reading->window())
        window->addAction(m_stop);
    m_pause = options->addAction(QStringLiteral("&Pause"));
    m_pause->setObjectName(QStringLiteral("pauseReading"));
    m_pause->setCheckable(true);
    connect(m_pause, &QAction::toggled, this, &ReadAloud::setPaused);
    options->addSeparator();

    m_rates = new QActionGroup(options);
    const QString kept = m_context.preferences ? m_context.preferences->value(rateKey, QStringLiteral("normal")) : QStringLiteral("normal");
    for (const Rate &rate : rates) {
        QAction *entry = options->addAction(QString::fromLatin1(rate.caption));
        entry->setObjectName(QString::fromLatin1(rate.name));
        entry->setCheckable(true);
        entry->setChecked(kept == QLatin1String(rate.value));
        m_rates->addAction(entry);
        const QString value = QString::fromLatin1(rate.value);
        connect(entry, &QAction::triggered, this, [this, value] { setRate(value); });
    }
    // A kept value that matches no rate leaves nothing checked; index 1 is the normal speed.
    if (!m_rates->checkedAction())
        m_rates->actions().at(1)->setChecked(true);
    options->addSeparator();
    QMenu *voices = options->addMenu(QStringLiteral("&Voice"));
    voices->setObjectName(QStringLiteral("readAloudVoices"));
    // The engine is asked only when the reader looks: a start never waits for it.
    connect(voices, &QMenu::aboutToShow, this, [this, voices] { fillVoices(voices); });
    connect(viewMenu, &QMenu::aboutToShow, this, [this] { checkAvailable(); });
    update();
}

void ReadAloud::fillVoices(QMenu *voices)
{
    voices->clear();
    if (!m_speech)
        return;
    auto *group = new QActionGroup(voices);
    const QString current = m_speech->voice();
    for (const QString &name : m_speech->voices()) {
        QAction *entry = voices->addAction(name);
        entry->setCheckable(true);
        entry->setChecked(name == current);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, name] {
            m_speech->setVoice(name);
            if (m_context.preferences)
                m_context.preferences->setValue(voiceKey, name);
        });
    }
    if (voices->isEmpty())
        voices->addAction(QStringLiteral("(no voices)"))->setEnabled(false);
}

bool ReadAloud::refuse(const QString &why)
{
    m_entry->setEnabled(false);
    m_entry->setToolTip(why);
    m_entry->setStatusTip(why);
    return false;
}

// Runs when the View menu opens and when reading starts, so an entry disabled after an engine
// failure comes back once the engine gives no reason against it. Without an engine the reason set
// by the constructor stays.
bool ReadAloud::checkAvailable()
{
    if (!m_speech)
        return false;
    const QString why = m_speech->unavailable();
    if (!why.isEmpty())
        return refuse(why);
    m_entry->setEnabled(true);
    m_entry->setToolTip(QStringLiteral("Reads the chapter aloud from the first verse in sight (F5; Escape stops)"));
    return true;
}

int ReadAloud::verse() const
{
    return m_reading && m_index < m_verses.size() ? m_verses[m_index].number : 0;
}

void ReadAloud::start()
{
    if (m_reading)
        return;
    if (!checkAvailable()) {
        m_entry->setChecked(false);
        m_context.services.dialogs->message(QStringLiteral("Nothing can be read aloud. ") + m_entry->toolTip(), platform::programTitle);
        return;
    }
    // The settings kept from the last time.
    if (m_context.preferences) {
        const QString voice = m_context.preferences->value(voiceKey);
        if (!voice.isEmpty())
            m_speech->setVoice(voice);
    }
    if (const QAction *rate = m_rates->checkedAction())
        setRate(rate->objectName() == QLatin1String("speechSlower") ? QStringLiteral("slower")
                : rate->objectName() == QLatin1String("speechFaster") ? QStringLiteral("faster")
                                                                      : QStringLiteral("normal"));

    // The first verse whose line is in sight.
    QPlainTextEdit *view = m_context.reading->view();
    // 0 stands when no verse line follows the top of the view, and reading then begins with the
    // chapter's first verse.
    int first = 0;
    // The search begins with the block at the top left corner, so a verse whose first lines are
    // scrolled off still counts as in sight.
    for (QTextBlock block = view->cursorForPosition(QPoint(2, 2)).block(); block.isValid(); block = block.next()) {
        if (text::isVerseLine(block.text())) {
            first = platform::leadingNumber(block.text());
            break;
        }
    }
    // Set before readChapter(), which may call stop() at once; stop() clears the marks only while
    // m_reading is true.
    m_reading = true;
    readChapter(first);
}

void ReadAloud::readChapter(int fromVerse)
{
    m_verses = versesOf(viewLines(m_context.reading->view()));
    m_index = 0;
    // With verses 1 to 10 and fromVerse 4 this stops at index 3. Running off the end, or a chapter
    // without verses, ends the reading.
    while (m_index < m_verses.size() && m_verses[m_index].number < fromVerse)
        ++m_index;
    if (m_index >= m_verses.size()) {
        stop();
        return;
    }
    update();
    speakCurrent();
}

void ReadAloud::speakCurrent()
{
    m_context.reading->markVerse(m_verses[m_index].number);
    // Each utterance takes a new number, and its callback acts only while that number is current.
    // If utterance 7 is stopped, the counter goes to 8 and a late report from 7 is ignored.
    const int utterance = ++m_utterance;
    m_speech->say(m_verses[m_index].text, [this, utterance](bool ok) {
        if (utterance == m_utterance)
            spoken(ok);
    });
}

void ReadAloud::spoken(bool ok)
{
    if (!m_reading)
        return;
    if (!ok) {
        // Ending first clears m_reading and the mark; refuse() then puts the reason in the tool
        // tip, from which the message below takes it.
        stop();
        const QString why = m_speech->unavailable();
        refuse(why.isEmpty() ? QStringLiteral("The speech engine failed.") : why);
        m_context.services.dialogs->message(QStringLiteral("Reading aloud stopped. ") + m_entry->toolTip(), platform::programTitle);
        return;
    }
    if (++m_index < m_verses.size()) {
        speakCurrent();
        return;
    }
    if (!nextChapter())
        stop();
}

// On into the next chapter, or the next book's first; false after the last chapter of the
// Bible.
bool ReadAloud::nextChapter()
{
    text::ReadingArea *reading = m_context.reading;
    const QString book = reading->book();
    const int chapter = platform::leadingNumber(reading->chapter());
    // An unknown count makes this chapter the last of its book, so reading goes to the next book.
    const int count = reading->chapterCount(book).value_or(chapter);
    QString nextBook = book;
    int next = chapter + 1;
    if (next > count) {
        const QStringList books = text::bookTable();
        const qsizetype at = books.indexOf(book);
        if (at < 0 || at + 1 >= books.size())
            return false;
        nextBook = books.at(at + 1);
        next = 1;
    }
    // goToVerse() can send chapterLoaded, which would end the reading; the flag tells that signal
    // from the reader's own move.
    m_moving = true;
    reading->goToVerse(nextBook, next, 1);
    m_moving = false;
    readChapter(1);
    return m_reading;
}

void ReadAloud::chapterLoaded()
{
    // The reader went elsewhere: reading stops there, leaving that place's marks alone.
    if (m_reading && !m_moving)
        stopSpeaking();
}

void ReadAloud::stop()
{
    if (stopSpeaking())
        m_context.reading->markVerse(0);
}

bool ReadAloud::stopSpeaking()
{
    if (!m_reading) {
        m_entry->setChecked(false);
        return false;
    }
    // m_reading and the counter change before the engine is stopped, so a callback made from
    // inside that call is ignored. The pause box is cleared later still: its toggled signal
    // reaches setPaused(), which must find m_reading false or it would resume the engine.
    m_reading = false;
    ++m_utterance;
    if (m_speech)
        m_speech->stop();
    m_verses.clear();
    m_pause->setChecked(false);
    update();
    return true;
}

void ReadAloud::setPaused(bool paused)
{
    if (!m_reading || !m_speech)
        return;
    paused ? m_speech->pause() : m_speech->resume();
}

void ReadAloud::setRate(const QString &value)
{
    // An unknown value changes nothing. start() also comes through here, and the comparison with
    // the kept value saves writing an unchanged rate again.
    for (const Rate &rate : rates) {
        if (value == QLatin1String(rate.value)) {
            if (m_speech)
                m_speech->setRate(rate.rate);
            if (m_context.preferences && m_context.preferences->value(rateKey) != value)
                m_context.preferences->setValue(rateKey, value);
        }
    }
}

void ReadAloud::update()
{
    m_entry->setChecked(m_reading);
    m_stop->setEnabled(m_reading);
    m_pause->setEnabled(m_reading);
}

// A hide sent by the window system, as when the window is minimised, is spontaneous and lets the
// reading go on. The event is passed on in either case.
bool ReadAloud::eventFilter(QObject *watched, QEvent *event)
{
    // The window closed (or hidden by the program's end): nothing goes on speaking.
    if (watched == m_context.reading->window() && (event->type() == QEvent::Close || (event->type() == QEvent::Hide && !event->spontaneous())))
        stop();
    return QObject::eventFilter(watched, event);
}

} // namespace reading

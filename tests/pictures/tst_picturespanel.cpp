/*
 * Runs a complete MainWindow on a temporary data folder and checks the picture strip, the
 * single-picture viewer and the signal that hands a picture to Paint. A test writes its catalogue
 * and picture files first and then builds a Window on that folder, which clicks the real buttons
 * and reads the results back from the widgets by name. Two positions are followed through the
 * tests: the page of five slots in the strip, and the one entry the viewer is on. Both count the
 * current book's pictures from zero, but paging leaves the viewer alone and stepping the viewer
 * leaves the strip alone. Each catalogue record with a picture file gets its own flat colour, so
 * the middle of an image tells which record it came from.
 */
#include "fakeservices.h"
#include "fixture.h"
#include "picturefixtures.h"
#include "pictures/catalogue.h"
#include "pictures/picturebox.h"
#include "pictures/pictureloader.h"
#include "pictures/picturestrip.h"
#include "pictures/pictureviewer.h"
#include "shell/mainwindow.h"
#include "windowparts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <array>
#include <memory>

using namespace pictures;
using namespace picturefixtures;

using Records = QList<CatalogueRecord>;

namespace pictures {
// For the test's messages.
char *toString(const PictureSelection &p)
{
    // QTest finds this overload through the namespace of PictureSelection and releases the result
    // with delete[], so it has to be a fresh qstrdup copy. A pointer into the temporary string
    // would dangle.
    return qstrdup(qPrintable(QStringLiteral("(%1|%2|%3|%4|%5)").arg(p.file, p.title, p.caption, p.reference, p.author)));
}
} // namespace pictures

namespace {

// Gives record i a hue 47 degrees on from the one before, wrapped at 360: record 0 has hue 0,
// record 7 has 329 and record 8 has 376 - 360 = 16. As 47 and 360 share no factor, no hue repeats
// within 360 records. The fixed brightness of 220 keeps all of them well away from the black of
// the end picture.
QColor entryColour(int i)
{
    return QColor::fromHsv((i * 47) % 360, 200, 220);
}

// A data folder with the books, picend.jpg in black, and the catalogue `records`; every
// record named "missing..." has no file, every other one a picture in its own colour.
void makePictureFolder(const QString &folder, const Records &records)
{
    fixture::makeDataFolder(folder);
    fixture::writeFile(folder, "picend.jpg", jpeg(Qt::black));
    QByteArray catalogue;
    int i = 0;
    for (const CatalogueRecord &record : records) {
        catalogue += catalogueLine(record);
        const QString name = record.name.trimmed();
        // An empty name gets a catalogue line but no file, just like a "missing..." one.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("missing")))
            fixture::writeFile(folder, "pics/" + name + ".jpg", jpeg(entryColour(i)));
        // Counts records without a file too, so a colour belongs to the position in `records`.
        // With g1, missing, g3 the last picture has entryColour(2), not entryColour(1). The
        // position is that of the list passed in, which may differ from the order in the strip.
        ++i;
    }
    fixture::writeFile(folder, "pics2.dat", catalogue);
}

// `count` Genesis entries g1..gN, entry i in chapter i.
Records genesisEntries(int count)
{
    // Names count from 1 but positions from 0, so g8 is entry 7 and is painted in entryColour(7).
    // A count of 0 gives an empty catalogue.
    Records records;
    for (int i = 1; i <= count; ++i)
        records.append({QStringLiteral("g%1").arg(i), QStringLiteral("Genesis %1: 1").arg(i), QStringLiteral("credit %1").arg(i)});
    return records;
}

// A running main window with short accessors for its parts. The order of the members matters:
// `window` is built from `fakes`, `ui` from `window`, and the two pointers from `ui`. Destruction
// runs the other way, so the fakes outlive the window that uses them.
struct Window
{
    FakeServices fakes;
    std::unique_ptr<MainWindow> window;
    WindowParts ui;
    // Looked up in the window and not deleted here, as is `viewer`; neither may be used once
    // `window` is reset.
    PictureStrip *strip;
    PictureViewer *viewer;

    // Shown, with the first thumbnails read (they wait for the window's first paint).
    explicit Window(const QString &dataFolder, bool show = true)
        : window(std::make_unique<MainWindow>(fakes.services(), dataFolder)), ui(window.get()),
          strip(ui.find<PictureStrip>(window.get(), "Picture5")), viewer(ui.find<PictureViewer>(window.get(), "picp"))
    {
        // With `show` false the caller gets the state before the first paint and has to show the
        // window itself.
        if (!show)
            return;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Runs the event loop until the thumbnails are read, so tests can compare images straight
        // after construction.
        QTRY_VERIFY(!strip->picturesPending());
    }
    // The lookup is made anew on each call. The temporary behind qPrintable lives until the end of
    // the full expression, which covers the call to find.
    template <typename T> T *child(const QString &name) const { return WindowParts::find<T>(window.get(), qPrintable(name)); }
    // Labels 0 to 4 hold the references of the five slots and labels 5 to 9 their numbers, so slot
    // 2 has labels 2 and 7.
    QLabel *lblp(int i) const { return child<QLabel>(QStringLiteral("lblp(%1)").arg(i)); }
    PictureBox *imgp(int i) const { return child<PictureBox>(QStringLiteral("imgp(%1)").arg(i)); }
    // Reads five labels in a row: from 0 gives the references, from 5 the numbers.
    QStringList labels(int from) const
    {
        QStringList texts;
        for (int i = from; i < from + 5; ++i)
            texts.append(lblp(i)->text());
        return texts;
    }
    // The mark of a clicked slot is the text colour of its reference label, compared exactly.
    bool red(int slot) const { return lblp(slot)->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }
    QList<int> redSlots() const
    {
        QList<int> marked;
        for (int i = 0; i < 5; ++i) {
            if (red(i))
                marked.append(i);
        }
        return marked;
    }
    // 'F' clicks the forward button; any other character clicks the back button.
    void act(QChar action) const
    {
        QTest::mouseClick(child<QToolButton>(action == u'F' ? "SSCommand3" : "SSCommand4"), Qt::LeftButton);
    }
    void clickSlot(int slot) const { QTest::mouseClick(imgp(slot), Qt::LeftButton); }
    // The text is the zero-based position of the page's last slot: "4" on the first page, "9" on
    // the second, "14" on the third.
    QString marker() const { return child<ChangeLabel>("lblendpic")->text(); }
    // The scroll bar's value is the zero-based entry the viewer is on.
    QScrollBar *picnm() const { return child<QScrollBar>("picnm"); }
    QString title() const { return child<QLabel>("LBLPICP")->text(); }
    QString caption() const { return child<QLabel>("lblvs")->text(); }
    QImage pick() const { return child<PictureBox>("pick")->image(); }
    // Box 0 holds the name, 1 the reference and 2 the credit of the clicked thumbnail.
    QString selfile(int i) const { return child<QLineEdit>(QStringLiteral("selfile(%1)").arg(i))->text(); }
    // Uses the same numbering as selfile, but lists the values of all the book's pictures, one per
    // row.
    QStringList bookList(int i) const
    {
        QStringList items;
        const auto *list = child<QListWidget>(QStringLiteral("lstmc(%1)").arg(i));
        for (int row = 0; row < list->count(); ++row)
            items.append(list->item(row)->text());
        return items;
    }
};

} // namespace

// QTest runs the private slots in the order they are declared here. Each test makes its own folder
// and window, so none relies on what an earlier one left behind.
class TestPicturesPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void thumbnailsFollowTheFirstPaint();
    // Not a test of its own: the _data suffix makes QTest call it to fill the rows for stripPages.
    void stripPages_data();
    void stripPages();
    void clickOnSecondPage();
    void stripShowsMissingPicturesAsCards();
    void chapterMovesViewerNotStrip();
    void viewerSteps();
    void viewerFollowsBookChanges();
    void emptyStripClick();
    void paintButtonHandsOverTheShownPicture();
    void savedPictureIsShown();
    void rebuiltStripRepaintsChangedSlotsOnly();
};

void TestPicturesPanel::thumbnailsFollowTheFirstPaint()
{
    QTemporaryDir dir;
    makePictureFolder(dir.path(), genesisEntries(2));
    Window w(dir.path(), false);
    // The labels are already set before the window is shown; only reading the picture files waits.
    QCOMPARE(w.labels(5), (QStringList{"1", "2", "end", "end", "end"}));
    QVERIFY(w.strip->picturesPending());
    QVERIFY(w.imgp(0)->image().isNull());
    w.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QTRY_VERIFY(!w.strip->picturesPending());
    // JPEG does not keep exact colour values, so pictures read from files are compared with near
    // instead of for equality.
    QVERIFY(near(middle(w.imgp(0)->image()), entryColour(0)));
    QVERIFY(near(middle(w.imgp(2)->image()), Qt::black));
    // The hidden lists of the book's pictures are filled after the first paint too.
    QTRY_COMPARE(w.bookList(0), (QStringList{"g1", "g2"}));
    // Only the first list is waited for, so these two checks also require the other lists to be
    // filled by the time it is.
    QCOMPARE(w.bookList(1), (QStringList{"Genesis 1: 1", "Genesis 2: 1"}));
    QCOMPARE(w.bookList(2), (QStringList{"credit 1", "credit 2"}));
    // Once shown, a redraw reads its pictures at once, and the lists follow the book.
    w.ui.reading->fullNavigation("Exodus", "1");
    // The catalogue has no Exodus record, so slot 0 must already hold the black end picture here,
    // with no return to the event loop in between.
    QVERIFY(!w.strip->picturesPending());
    QVERIFY(near(middle(w.imgp(0)->image()), Qt::black));
    QCOMPARE(w.bookList(0), QStringList());
    QCOMPARE(w.bookList(2), QStringList());
}

void TestPicturesPanel::stripPages_data()
{
    // Every row below must stream its values in the order of these columns, and QFETCH looks them
    // up by these names and types.
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("actions"); // F forward, B back
    QTest::addColumn<QStringList>("refs");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("marker");

    const QStringList ends(5, QStringLiteral("end"));
    const QStringList firstRefs{"1: 1", "2: 1", "3: 1", "4: 1", "5: 1"};
    const QStringList firstNumbers{"1", "2", "3", "4", "5"};
    QTest::newRow("no pictures") << 0 << "" << ends << ends << "4";
    QTest::newRow("no pictures, arrows do nothing") << 0 << "FB" << ends << ends << "4";
    QTest::newRow("seven, first page") << 7 << "" << firstRefs << firstNumbers << "4";
    QTest::newRow("seven, second page")
        << 7 << "F" << QStringList{"6: 1", "7: 1", "end", "end", "end"} << QStringList{"6", "7", "end", "end", "end"} << "9";
    // The second page already shows "end", so the second forward click changes nothing and the
    // marker stays at 9.
    QTest::newRow("seven, no third page")
        << 7 << "FF" << QStringList{"6: 1", "7: 1", "end", "end", "end"} << QStringList{"6", "7", "end", "end", "end"} << "9";
    QTest::newRow("seven, back") << 7 << "FB" << firstRefs << firstNumbers << "4";
    QTest::newRow("back on the first page") << 7 << "BB" << firstRefs << firstNumbers << "4";
    // Five pictures fill the first page without an "end" slot, so one more step forward is allowed
    // and leads to a page of nothing but end slots. The next row checks that it stops there.
    QTest::newRow("five, forward once") << 5 << "F" << ends << ends << "9";
    QTest::newRow("five, forward twice") << 5 << "FF" << ends << ends << "9";
    QTest::newRow("five, back from the end page") << 5 << "FB" << firstRefs << firstNumbers << "4";
    QTest::newRow("twelve, third page")
        << 12 << "FF" << QStringList{"11: 1", "12: 1", "end", "end", "end"} << QStringList{"11", "12", "end", "end", "end"} << "14";
}

void TestPicturesPanel::stripPages()
{
    QFETCH(int, count);
    QFETCH(QString, actions);
    QFETCH(QStringList, refs);
    QFETCH(QStringList, numbers);
    QFETCH(QString, marker);
    QTemporaryDir dir;
    makePictureFolder(dir.path(), genesisEntries(count));
    Window w(dir.path());
    for (QChar action : actions)
        w.act(action);
    QCOMPARE(w.labels(0), refs);
    QCOMPARE(w.labels(5), numbers);
    QCOMPARE(w.marker(), marker);
    QCOMPARE(w.redSlots(), QList<int>());
    // The viewer counts all pictures of the book, whichever page the strip is on.
    QCOMPARE(w.viewer->count(), count);
    // Each slot shows its own picture, or the end marker in black.
    for (int i = 0; i < 5; ++i) {
        // Turns a slot into an entry position. With seven pictures and marker 9, slot 1 is entry 9
        // - 4 + 1 = 6, which is g7 in its own colour; slot 2 is entry 7, which is past the end and
        // so black.
        const int k = w.marker().toInt() - 4 + i;
        QVERIFY2(near(middle(w.imgp(i)->image()), k < count ? entryColour(k) : QColor(Qt::black)), qPrintable(QString::number(i)));
    }
}

void TestPicturesPanel::clickOnSecondPage()
{
    QTemporaryDir dir;
    makePictureFolder(dir.path(), genesisEntries(12));
    Window w(dir.path());
    QVERIFY(w.viewer->isHidden());
    w.act(u'F');
    // The second page starts at entry 5, so slot 2 is entry 7, named g8.
    w.clickSlot(2);
    QCOMPARE(w.lblp(7)->text(), QStringLiteral("8"));
    QCOMPARE(w.selfile(0), QStringLiteral("g8"));
    QCOMPARE(w.selfile(1), QStringLiteral("Genesis 8: 1"));
    QCOMPARE(w.selfile(2), QStringLiteral("credit 8"));
    QCOMPARE(w.redSlots(), QList<int>{2});
    QVERIFY(!w.viewer->isHidden());
    QCOMPARE(w.picnm()->value(), 7);
    QCOMPARE(w.title(), QStringLiteral("g8"));
    QCOMPARE(w.caption(), QStringLiteral("Genesis 8: 1"));
    QVERIFY(near(middle(w.pick()), entryColour(7)));
    QVERIFY(w.child<QPushButton>("Command3")->isEnabled()); // the viewer locks nothing

    // Closing keeps the viewer where it was; the same thumbnail shows the entry again.
    w.picnm()->setValue(3);
    QTest::mouseClick(w.child<QPushButton>("Command37"), Qt::LeftButton);
    QVERIFY(w.viewer->isHidden());
    QCOMPARE(w.title(), QStringLiteral("g4"));
    // The slot is still the marked one and its entry has not changed, yet the click must bring the
    // viewer back from entry 3 to entry 7 and open it again.
    w.clickSlot(2);
    QCOMPARE(w.title(), QStringLiteral("g8"));
    QVERIFY(!w.viewer->isHidden());

    // A slot past the end fills the boxes with nothing and leaves the viewer as it was.
    w.act(u'F');
    QCOMPARE(w.redSlots(), QList<int>()); // paging clears the mark
    // On the third page this slot stands for entry 10 + 4 = 14, and there are only twelve.
    w.clickSlot(4);
    QCOMPARE(w.selfile(0), QString());
    QCOMPARE(w.redSlots(), QList<int>{4});
    QCOMPARE(w.title(), QStringLiteral("g8"));
    QCOMPARE(w.picnm()->value(), 7);
}

void TestPicturesPanel::stripShowsMissingPicturesAsCards()
{
    QTemporaryDir dir;
    makePictureFolder(dir.path(), {{"g1", "Genesis 1: 1", ""}, {"missing", "Genesis 2: 1", ""}, {"", "Genesis 3: 1", ""},
                                   {"../../orvex", "Genesis 4: 1", ""}, {"bad", "Genesis 5: 1", ""}, {"huge", "Genesis 6: 1", ""}});
    // makePictureFolder wrote proper pictures under both names, so these two lines must come after
    // it to replace them, and before the window reads them.
    fixture::writeFile(dir.path(), "pics/bad.jpg", "not a picture at all");
    fixture::writeFile(dir.path(), "pics/huge.jpg", lyingHeader(Lying::Progressive));
    QFile::remove(dir.filePath("picend.jpg"));
    Window w(dir.path());
    QCOMPARE(w.labels(0), (QStringList{"1: 1", "2: 1", "3: 1", "4: 1", "5: 1"}));
    QCOMPARE(w.labels(5), (QStringList{"1", "2", "3", "4", "5"}));
    // Slots 1 to 3 are the record without a file, the one with an empty name and the one whose
    // name has "../" steps. All three expect the same card, drawn at the size of slot 1, while a
    // file that exists but cannot be decoded gets a different text.
    const QImage missing = noPictureCard(w.imgp(1)->pictureSize(), "no picture");
    for (int i = 1; i < 4; ++i)
        QCOMPARE(w.imgp(i)->image(), missing);
    QCOMPARE(w.imgp(4)->image(), noPictureCard(w.imgp(4)->pictureSize(), "cannot be loaded"));

    // The viewer keeps the last picture it could show; title and caption move on.
    w.viewer->show();
    QVERIFY(near(middle(w.pick()), entryColour(0)));
    w.picnm()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(w.title(), QStringLiteral("missing"));
    QCOMPARE(w.caption(), QStringLiteral("Genesis 2: 1"));
    QVERIFY(near(middle(w.pick()), entryColour(0)));

    // A picture refused by its header leaves the viewer's picture too.
    w.picnm()->setValue(5);
    QCOMPARE(w.title(), QStringLiteral("huge"));
    QVERIFY(near(middle(w.pick()), entryColour(0)));

    // Without picend.jpg the end slots show a card too.
    w.act(u'F');
    QCOMPARE(w.labels(0), (QStringList{"6: 1", "end", "end", "end", "end"}));
    QCOMPARE(w.imgp(0)->image(), noPictureCard(w.imgp(0)->pictureSize(), "cannot be loaded"));
    QCOMPARE(w.imgp(1)->image(), noPictureCard(w.imgp(1)->pictureSize(), "end"));
}

void TestPicturesPanel::chapterMovesViewerNotStrip()
{
    QTemporaryDir dir;
    makePictureFolder(dir.path(), {{"c3a", "Genesis 3: 1", ""}, {"c1", "Genesis 1: 5", ""}, {"c3b", "Genesis 3: 9", ""}});
    Window w(dir.path());
    // The strip sorts by reference and not by catalogue order: c1 is entry 0, c3a entry 1 and c3b
    // entry 2. Going to chapter 3 must therefore land on 1, the first of its two pictures.
    QCOMPARE(w.picnm()->value(), 0);
    w.ui.reading->fullNavigation("Genesis", "3");
    QCOMPARE(w.picnm()->value(), 1);
    QCOMPARE(w.title(), QStringLiteral("c3a"));
    QCOMPARE(w.labels(0), (QStringList{"1: 5", "3: 1", "3: 9", "end", "end"}));
    w.ui.reading->quickNavigation("Genesis", "2"); // no pictures there: the viewer stays
    QCOMPARE(w.picnm()->value(), 1);
    w.ui.reading->quickNavigation("Genesis", "1");
    QCOMPARE(w.picnm()->value(), 0);
}

void TestPicturesPanel::viewerSteps()
{
    QTemporaryDir dir;
    makePictureFolder(dir.path(), genesisEntries(3));
    Window w(dir.path());
    QScrollBar *picnm = w.picnm();
    // The range ends at the last entry, so three pictures give 0 to 2.
    QCOMPARE(picnm->maximum(), 2);
    // Hidden, the viewer follows the position; its picture is read when it opens.
    picnm->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(w.title(), QStringLiteral("g2"));
    QCOMPARE(w.caption(), QStringLiteral("Genesis 2: 1"));
    QVERIFY(w.pick().isNull());
    w.viewer->show();
    QVERIFY(near(middle(w.pick()), entryColour(1)));
    picnm->triggerAction(QAbstractSlider::SliderPageStepAdd); // a click in the track is one entry too
    // Already on the last entry, so this step has no effect.
    picnm->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(picnm->value(), 2);
    QCOMPARE(w.title(), QStringLiteral("g3"));
    // Stepping leaves the strip alone.
    QCOMPARE(w.labels(5), (QStringList{"1", "2", "3", "end", "end"}));
}

void TestPicturesPanel::viewerFollowsBookChanges()
{
    QTemporaryDir dir;
    makePictureFolder(dir.path(), {{"g1", "Genesis 1: 1", ""}, {"e4", "Exodus 4: 2", ""}, {"e2", "Exodus 2: 1", ""}});
    Window w(dir.path());
    w.clickSlot(0);
    QCOMPARE(w.title(), QStringLiteral("g1"));
    // Same index 0 as before, still shown anew.
    w.ui.reading->fullNavigation("Exodus", "2");
    // A scroll bar set to the value it already has sends no valueChanged, so the title check below
    // fails if the viewer refreshes on that signal alone. The entry is e2 because Exodus 2 sorts
    // before Exodus 4.
    QCOMPARE(w.picnm()->value(), 0);
    QCOMPARE(w.title(), QStringLiteral("e2"));
    QCOMPARE(w.labels(0), (QStringList{"2: 1", "4: 2", "end", "end", "end"}));
    w.ui.reading->fullNavigation("Genesis", "1");
    w.ui.reading->fullNavigation("Exodus", "4");
    QCOMPARE(w.picnm()->value(), 1);
    QCOMPARE(w.title(), QStringLiteral("e4"));
    QCOMPARE(w.caption(), QStringLiteral("Exodus 4: 2"));
    QVERIFY(!w.viewer->isHidden());

    // Kept to compare with later: in a book without pictures the title and caption are emptied,
    // but the picture stays.
    const QImage shown = w.pick();
    w.ui.reading->fullNavigation("Leviticus", "1");
    QCOMPARE(w.title(), QString());
    QCOMPARE(w.caption(), QString());
    QCOMPARE(w.pick(), shown);
    QCOMPARE(w.viewer->count(), 0);
    w.picnm()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(w.title(), QString());
}

void TestPicturesPanel::emptyStripClick()
{
    QTemporaryDir dir;
    // The window starts in Genesis and the only record is in Exodus, so all five slots are end
    // slots. A click on any of them opens the viewer, but of the two tried here only slot 0 puts
    // the end picture into it.
    makePictureFolder(dir.path(), {{"e1", "Exodus 1: 1", ""}});
    Window w(dir.path());
    w.clickSlot(3);
    QVERIFY(!w.viewer->isHidden());
    QVERIFY(w.pick().isNull());
    w.clickSlot(0);
    QVERIFY(near(middle(w.pick()), Qt::black));
    QCOMPARE(w.title(), QString());
    QCOMPARE(w.redSlots(), QList<int>{0});
}

// Paint is handed the picture shown (the one before, when the entry's own is missing) with the
// viewer's title and caption, and the reference and credit of the thumbnail clicked last.
void TestPicturesPanel::paintButtonHandsOverTheShownPicture()
{
    QTemporaryDir dir;
    makePictureFolder(dir.path(), {{"g1", "Genesis 1: 1", "one"}, {"missing", "Genesis 1: 2", "two"}, {"g3", "Genesis 1: 3", "three"}});
    Window w(dir.path());
    QList<PictureSelection> requested;
    // Collects each request in the order sent, so the final comparison also proves that one click
    // sends exactly one.
    QObject::connect(w.viewer, &PictureViewer::paintRequested, [&](const PictureSelection &picture) { requested.append(picture); });
    const QString pics = QDir(dir.filePath("pics")).filePath("%1.jpg");
    w.clickSlot(1);
    QTest::mouseClick(w.child<QPushButton>("Command32"), Qt::LeftButton);
    w.picnm()->setValue(2); // stepped on: the thumbnail clicked last is still the second
    QTest::mouseClick(w.child<QPushButton>("Command32"), Qt::LeftButton);
    // The fields are file, title, caption, reference and author. In the first request the file is
    // still that of g1, as entry 1 has none of its own. In the second, file, title and caption
    // come from entry 2, but reference and author remain those of the clicked entry 1.
    QCOMPARE(requested, (QList<PictureSelection>{{pics.arg("g1"), "missing", "Genesis 1: 2", "Genesis 1: 2", "two"},
                                                 {pics.arg("g3"), "g3", "Genesis 1: 3", "Genesis 1: 2", "two"}}));
}

// After Paint saved a picture, the viewer shows that picture with its own title and caption:
// the entry of the rebuilt list when the picture is in the book (named in any case), else the
// file as saved.
void TestPicturesPanel::savedPictureIsShown()
{
    QTemporaryDir dir;
    makePictureFolder(dir.path(), {{"g1", "Genesis 1: 1", ""}, {"g2", "Genesis 2: 1", ""}, {"e1", "Exodus 1: 1", ""}});
    Window w(dir.path());
    w.clickSlot(0);
    const QString pics = QDir(dir.filePath("pics")).filePath("%1.jpg");
    // The name differs in case and the caption is not the catalogue's, so the checks below can
    // tell that the viewer took both from the entry found in the list.
    w.strip->showSaved({pics.arg("g2"), "G2", "Genesis 9: 9", "Genesis 1: 1", ""});
    QCOMPARE(w.picnm()->value(), 1);
    QCOMPARE(w.title(), QStringLiteral("g2"));
    QCOMPARE(w.caption(), QStringLiteral("Genesis 2: 1"));
    QVERIFY(near(middle(w.pick()), entryColour(1)));

    // This picture belongs to Exodus while Genesis is open, so no entry matches and the passed
    // title, caption and file are shown. The strip still lists the Genesis pictures.
    w.strip->showSaved({pics.arg("e1"), "e1", "Exodus 1: 1", "Exodus 1: 1", ""});
    QCOMPARE(w.picnm()->value(), 0);
    QCOMPARE(w.title(), QStringLiteral("e1"));
    QCOMPARE(w.caption(), QStringLiteral("Exodus 1: 1"));
    QVERIFY(near(middle(w.pick()), entryColour(2)));
    QCOMPARE(w.labels(0), (QStringList{"1: 1", "2: 1", "end", "end", "end"}));
}

// After the catalogue changed the strip is rebuilt: a slot repaints when its picture changed,
// and one showing the same picture as before is left alone.
void TestPicturesPanel::rebuiltStripRepaintsChangedSlotsOnly()
{
    QTemporaryDir dir;
    makePictureFolder(dir.path(), genesisEntries(5));
    Window w(dir.path());
    // Lets paints left over from showing the window happen before the counters are installed;
    // otherwise they would be counted as caused by the rebuild.
    QCoreApplication::processEvents();
    struct Paints final : QObject
    {
        int count = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The comparison adds 1 for a paint and 0 for any other event. Returning false passes
            // the event on, so the box still paints itself.
            count += event->type() == QEvent::Paint;
            return false;
        }
    };
    std::array<Paints, 5> paints;
    for (int i = 0; i < 5; ++i)
        w.imgp(i)->installEventFilter(&paints[i]);
    // The catalogue stays the same and only the file of slot 2 goes, so that is the one slot whose
    // picture changes.
    QVERIFY(QFile::remove(dir.filePath("pics/g3.jpg")));
    w.strip->rebuild();
    QTRY_COMPARE(paints[2].count, 1);
    // Gives late paints of the other slots a chance to arrive; without it the zero counts below
    // could pass too early.
    QCoreApplication::processEvents();
    QVERIFY(!near(middle(w.imgp(2)->image()), entryColour(2)));
    for (int i : {0, 1, 3, 4})
        QVERIFY2(paints[i].count == 0, qPrintable(QString::number(i)));
}

// Supplies a main function with the application object that widgets need. The test class is
// declared in a .cpp file, so its moc output has to be included after the class.
QTEST_MAIN(TestPicturesPanel)
#include "tst_picturespanel.moc"

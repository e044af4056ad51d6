// Drawing helpers of the panel kit: a scroll bar painted in bands shows the very pixels of
// one painted in a single pass, whole or in part, in either direction and in any state.
#include "platform/panelkit.h"

#include <QEvent>
#include <QImage>
#include <QScrollBar>
#include <QTest>

class TestPanelKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bandedScrollBarPaintsTheSamePixels_data();
    void bandedScrollBarPaintsTheSamePixels();
};

void TestPanelKit::bandedScrollBarPaintsTheSamePixels_data()
{
    // A null part stands for the whole bar.
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("part");

    QTest::newRow("tall, at the top") << Qt::Vertical << QSize(14, 290) << 0 << QRect();
    QTest::newRow("tall, in the middle") << Qt::Vertical << QSize(14, 295) << 50 << QRect();
    // Rows 37 to 237, a stretch that starts and ends inside the bar.
    QTest::newRow("tall, lower part only") << Qt::Vertical << QSize(14, 290) << 100 << QRect(0, 37, 14, 201);
    QTest::newRow("short, one pass") << Qt::Vertical << QSize(14, 30) << 10 << QRect();
    QTest::newRow("wide") << Qt::Horizontal << QSize(337, 25) << 30 << QRect();
    QTest::newRow("wide, middle part only") << Qt::Horizontal << QSize(337, 25) << 70 << QRect(91, 0, 123, 25);
}

void TestPanelKit::bandedScrollBarPaintsTheSamePixels()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(QSize, size);
    QFETCH(int, value);
    QFETCH(QRect, part);

    // Counts the paint passes the bar takes for one grab.
    struct PassCounter : QObject
    {
        int passes = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The comparison adds 1 for a paint event and 0 for others. Returning false lets the
            // bar go on to paint.
            passes += event->type() == QEvent::Paint;
            return false;
        }
    };
    // Builds a new bar for each grab, so that no state carries over. The two bars differ in the
    // paintInBands call alone.
    const auto grabBar = [&](bool banded, int *passes) {
        QScrollBar bar(orientation);
        bar.resize(size);
        bar.setRange(0, 100);
        bar.setPageStep(20);
        bar.setValue(value);
        PassCounter counter;
        bar.installEventFilter(&counter);
        if (banded)
            paintInBands(&bar);
        const QImage image = bar.grab(part.isNull() ? QRect(QPoint(0, 0), size) : part).toImage();
        *passes = counter.passes;
        return image;
    };
    int plainPasses = 0, bandedPasses = 0;
    const QImage plain = grabBar(false, &plainPasses);
    // Two null images would compare equal and prove nothing.
    QVERIFY(!plain.isNull());
    QCOMPARE(grabBar(true, &bandedPasses), plain);
    const QSize painted = part.isNull() ? size : part.size();
    const int length = orientation == Qt::Vertical ? painted.height() : painted.width();
    // More than 96 pixels along the bar must take extra passes, and a shorter stretch must not. It
    // is the painted part that counts: 123 of 337 pixels is still above 96, while the 30 pixel bar
    // stays at the plain count.
    QCOMPARE(bandedPasses > plainPasses, length > 96);
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestPanelKit)
#include "tst_panelkit.moc"

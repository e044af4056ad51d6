// Names for assistive technology: every control of every window says what it is, a control
// takes the caption placed before it, the reading view reads its text, and Tab walks the
// window as it is laid out.
#include "fakeservices.h"
#include "fixture.h"
#include "platform/accessibility.h"
#include "platform/panelkit.h"
#include "shell/mainwindow.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// What a reader cannot use without a name: the controls and the panels.
bool operable(const QAccessibleInterface *item)
{
    switch (item->role()) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::EditableText:
    case QAccessible::ScrollBar:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::PageTab:
    case QAccessible::MenuItem:
    case QAccessible::Pane:
        return true;
    default:
        return item->state().focusable;
    }
}

// What a reader says a control is: its name, or the label it is labelled by when its name is
// its value (a font box on Linux).
QString spokenName(QAccessibleInterface *item)
{
    const auto labels = item->relations(QAccessible::Label);
    if (!item->text(QAccessible::Name).isEmpty() && (labels.isEmpty() || item->role() != QAccessible::ComboBox))
        return item->text(QAccessible::Name);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

// Walks the accessible tree under `item` and lists what a reader would find without a name.
// Compound controls (a font box, a view with its scroll bars) are named as a whole; what is
// not shown (a closed panel, a list a feature keeps hidden for its own use) or lies outside the
// window (the maintenance controls placed beyond its edge) cannot be reached and is not read.
void unnamedUnder(QAccessibleInterface *item, const QRect &window, QStringList &unnamed)
{
    if (!item || item->state().invisible || !item->rect().intersects(window))
        return;
    if (operable(item) && item->text(QAccessible::Name).trimmed().isEmpty()) {
        const QObject *object = item->object();
        unnamed << QStringLiteral("%1 %2 (role %3)")
                       .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("item"),
                            object ? object->objectName() : QString())
                       .arg(int(item->role()));
    }
    const QAccessible::Role role = item->role();
    if (role == QAccessible::ComboBox || role == QAccessible::EditableText)
        return;
    for (int i = 0; i < item->childCount(); ++i)
        unnamedUnder(item->child(i), window, unnamed);
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlTakesTheCaptionBeforeIt_data();
    void controlTakesTheCaptionBeforeIt();
    void everyControlIsNamed();
    void readingViewReadsAloud();
    void tabOrderFollowsTheLayout();
};

// A control without a caption of its own, in a panel built by a feature.
void TestAccessibility::controlTakesTheCaptionBeforeIt_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("label");
    QTest::addColumn<QRect>("control");
    QTest::addColumn<QString>("other"); // another control placed at `otherPlace`: "box", "button"
    QTest::addColumn<QRect>("otherPlace");
    QTest::addColumn<QString>("given"); // a name its owner set
    QTest::addColumn<QString>("expected");

    const QRect none;
    const QRect left(10, 10, 60, 20);
    const QRect right(80, 10, 100, 20);
    QTest::newRow("label on its left") << "edit" << "Find:" << left << right << "" << none << "" << "Find";
    QTest::newRow("font box labelled from the left") << "combo" << "Find:" << left << right << "" << none << "" << "Find:";
    QTest::newRow("label above it") << "combo" << "Find:" << QRect(10, 50, 60, 20) << QRect(10, 74, 80, 22) << "" << none << "" << "Find:";
    QTest::newRow("font box without a label says its value") << "combo" << "Find:" << QRect(300, 10, 60, 20) << right << "" << none << "" << "Genesis";
    QTest::newRow("label on its right is not its caption") << "edit" << "Find:" << QRect(200, 10, 60, 20) << right << "" << none << "" << "";
    QTest::newRow("label far off is not its caption") << "edit" << "Find:" << left << QRect(300, 200, 100, 20) << "" << none << "" << "";
    QTest::newRow("a figure is not a caption") << "edit" << "12" << left << right << "" << none << "" << "";
    QTest::newRow("a designer's default text is not a caption") << "edit" << "Label32" << left << right << "" << none << "" << "";
    QTest::newRow("a box between: the label is the box's")
        << "edit" << "Find:" << QRect(10, 10, 60, 20) << QRect(10, 60, 100, 20) << "box" << QRect(10, 34, 100, 20) << "" << "";
    QTest::newRow("a row caption does not caption the control below")
        << "edit" << "Find:" << QRect(10, 10, 60, 20) << QRect(10, 34, 100, 20) << "box" << QRect(80, 10, 100, 20) << "" << "";
    QTest::newRow("buttons between in the row: the row's caption")
        << "edit" << "Zoom" << QRect(10, 10, 40, 20) << QRect(110, 10, 40, 20) << "button" << QRect(55, 10, 50, 20) << "" << "Zoom";
    QTest::newRow("a name its owner gave is kept") << "edit" << "Find:" << left << right << "" << none << "Words" << "Words";
    QTest::newRow("a button without caption takes its tool tip") << "button" << "" << none << QRect(80, 10, 20, 20) << "" << none << "" << "Zoom in";
    QTest::newRow("an arrow button says where it goes") << "arrow" << "" << none << QRect(80, 10, 20, 20) << "" << none << "" << "Next";
    QTest::newRow("a button keeps its caption") << "captioned" << "Find:" << left << QRect(80, 10, 60, 20) << "" << none << "" << "Go";
}

void TestAccessibility::controlTakesTheCaptionBeforeIt()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QRect, label);
    QFETCH(QRect, control);
    QFETCH(QString, other);
    QFETCH(QRect, otherPlace);
    QFETCH(QString, given);
    QFETCH(QString, expected);

    QWidget window;
    window.resize(500, 400);
    auto *panel = new FeaturePanel(QStringLiteral("panel"), QRect(0, 0, 500, 400), Qt::white, Qt::white, &window);
    (new QLabel(QStringLiteral("SEARCH"), panel))->setGeometry(200, 0, 100, 20); // the title
    if (label.isValid())
        (new QLabel(caption, panel))->setGeometry(label);
    if (other == QLatin1String("box"))
        (new QLineEdit(panel))->setGeometry(otherPlace);
    else if (other == QLatin1String("button"))
        (new QPushButton(QStringLiteral("+"), panel))->setGeometry(otherPlace);
    QWidget *made = nullptr;
    if (kind == QLatin1String("edit")) {
        made = new QLineEdit(panel);
    } else if (kind == QLatin1String("combo")) {
        auto *box = new QComboBox(panel);
        box->addItem(QStringLiteral("Genesis"));
        made = box;
    } else if (kind == QLatin1String("arrow")) {
        auto *button = new QToolButton(panel);
        button->setArrowType(Qt::RightArrow);
        made = button;
    } else {
        auto *button = new QPushButton(kind == QLatin1String("captioned") ? QStringLiteral("&Go") : QString(), panel);
        button->setToolTip(QStringLiteral("Zoom in"));
        made = button;
    }
    made->setGeometry(control);
    if (!given.isEmpty())
        made->setAccessibleName(given);

    platform::nameForAssistiveTechnology(&window);
    QCOMPARE(spokenName(QAccessible::queryAccessibleInterface(made)), expected);
    QAccessibleInterface *pane = QAccessible::queryAccessibleInterface(panel);
    QCOMPARE(pane->role(), QAccessible::Pane);
    QCOMPARE(pane->text(QAccessible::Name), QStringLiteral("SEARCH"));
}

void TestAccessibility::everyControlIsNamed()
{
    QTemporaryDir temp;
    fixture::makeDataFolder(temp.path());
    FakeServices fakes;
    MainWindow window(fakes.services(), temp.path());
    window.show();
    // Panels and windows are built when first opened: open each from its menu entry.
    for (const char *entry : {"xb", "cc0", "cc1", "cc2", "cc3", "cc4", "oo11", "xh2"}) {
        auto *action = window.findChild<QAction *>(QString::fromLatin1(entry));
        QVERIFY2(action, entry);
        action->trigger();
    }
    // The picture viewer opens from the picture strip, and the Paint window from the viewer.
    auto *viewer = window.findChild<QWidget *>(QStringLiteral("picp"));
    QVERIFY(viewer);
    viewer->show();
    QTest::mouseClick(viewer->findChild<QPushButton *>(QStringLiteral("Command32")), Qt::LeftButton);

    QStringList unnamed;
    QStringList walked;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->isVisible())
            walked << top->objectName();
        if (top == &window || (top->isVisible() && !top->findChild<QWidget *>(QStringLiteral("Form1"))))
            unnamedUnder(QAccessible::queryAccessibleInterface(top), top->frameGeometry(), unnamed);
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    for (const char *windowName : {"Form1", "Form3", "Form4"})
        QVERIFY2(walked.contains(QLatin1String(windowName)), windowName);

    // The painted labels read as text, with the text they show.
    QAccessibleInterface *book = QAccessible::queryAccessibleInterface(window.findChild<QWidget *>(QStringLiteral("lblbk")));
    QVERIFY(book);
    QCOMPARE(book->role(), QAccessible::StaticText);
    QCOMPARE(book->text(QAccessible::Name), QStringLiteral("Genesis"));
}

void TestAccessibility::readingViewReadsAloud()
{
    QTemporaryDir temp;
    fixture::makeDataFolder(temp.path());
    FakeServices fakes;
    MainWindow window(fakes.services(), temp.path());
    window.show();
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(window.findChild<QWidget *>(QStringLiteral("rtxt")));
    QVERIFY(view && view->textInterface());
    QCOMPARE(view->text(QAccessible::Name), QStringLiteral("Reading view"));
    auto wholeText = [view] { return view->textInterface()->text(0, view->textInterface()->characterCount()); };
    QVERIFY2(wholeText().contains(fixture::verseText(QStringLiteral("Genesis"), 1, 1)), qPrintable(wholeText()));

    window.findChild<QScrollBar *>(QStringLiteral("scr"))->setValue(2);
    QVERIFY2(wholeText().contains(fixture::verseText(QStringLiteral("Genesis"), 2, 3)), qPrintable(wholeText()));
}

// Tab walks the window as it is laid out: the version (the chosen one of the pair; the arrows
// move between them), the book list, the chapter, the reading view and Print Page under it,
// then the button area row by row; every visible control is reached, and nothing placed outside
// the window is.
void TestAccessibility::tabOrderFollowsTheLayout()
{
    QTemporaryDir temp;
    fixture::makeDataFolder(temp.path());
    FakeServices fakes;
    MainWindow window(fakes.services(), temp.path());
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(window.findChild<QWidget *>(QStringLiteral("Frame2"))); // made after the first paint
    window.findChild<QWidget *>(QStringLiteral("Command30"))->setEnabled(true); // as once a page can print
    QWidget *first = window.findChild<QWidget *>(QStringLiteral("optk"));
    first->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), first);

    QStringList visited;
    for (int presses = 0; presses < 200; ++presses) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (QApplication::focusWidget() == first)
            break;
    }
    QCOMPARE(QApplication::focusWidget(), first);

    const QStringList layout{"optk", "lst", "scr", "rtxt", "Command30", "Command3", "Command14",
                             "Command16", "Command2", "Command8", "Command17", "Command1"};
    qsizetype at = 0;
    for (const QString &name : std::as_const(visited)) {
        if (at < layout.size() && name == layout.at(at))
            ++at;
    }
    QVERIFY2(at == layout.size(), qPrintable(visited.join(u' ')));
    // The maintenance commands beyond the window's edge: the chapter index's, and the builder
    // frame's, made after the first paint.
    for (const char *outside : {"Command12", "Command27"})
        QVERIFY2(!visited.contains(QLatin1String(outside)), qPrintable(visited.join(u' ')));
    for (QWidget *control : window.findChildren<QWidget *>()) {
        if (control->isVisible() && (control->focusPolicy() & Qt::TabFocus) && control->isEnabled()
            && !qobject_cast<QAbstractScrollArea *>(control->parentWidget()) && !control->focusProxy()
            && !(qobject_cast<QRadioButton *>(control) && !static_cast<QRadioButton *>(control)->isChecked()))
            QVERIFY2(visited.contains(control->objectName()), qPrintable(control->objectName()));
    }
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

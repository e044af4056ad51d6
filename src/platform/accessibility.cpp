#include "accessibility.h"

#include "changelabel.h"
#include "panelkit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <limits>

namespace platform {

namespace {

// Painted labels read as text and feature panels as panes, instead of as bare frames.
QAccessibleInterface *paintedControls(const QString &className, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (className == QLatin1String(ChangeLabel::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::StaticText);
    if (className == QLatin1String(FeaturePanel::staticMetaObject.className()))
        return new QAccessibleWidget(widget, QAccessible::Pane);
    return nullptr;
}

// A caption as a reader says it: plain text, without the mnemonic marks and a closing colon.
QString spoken(const QString &caption)
{
    QString text = Qt::mightBeRichText(caption) ? QTextDocumentFragment::fromHtml(caption).toPlainText() : caption;
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size())
            ++i;
        plain += text.at(i);
    }
    plain = plain.simplified();
    while (plain.endsWith(u':'))
        plain.chop(1);
    return plain.trimmed();
}

// A part of a compound control (the scroll bars of a view, the edit box of a font box) is named
// by that control, not here.
bool insideCompound(const QWidget *widget, const QWidget *root)
{
    for (const QWidget *up = widget->parentWidget(); up && up != root; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(up) || qobject_cast<const QComboBox *>(up)
            || qobject_cast<const QAbstractSpinBox *>(up))
            return true;
    }
    return false;
}

// Controls whose own text, if any, is their value rather than a caption.
bool needsCaption(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return spoken(button->text()).isEmpty();
    if (qobject_cast<const QComboBox *>(widget) || qobject_cast<const QLineEdit *>(widget)
        || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QAbstractSlider *>(widget)
        || qobject_cast<const QAbstractItemView *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget))
        return true;
    return (widget->focusPolicy() & Qt::TabFocus) && !qobject_cast<const QLabel *>(widget);
}

int overlap(int firstStart, int firstEnd, int secondStart, int secondEnd)
{
    return std::min(firstEnd, secondEnd) - std::max(firstStart, secondStart);
}

// A label that reads as a caption: shown, with a word in it, and not a form designer's default
// text ("Label32") or a figure the program writes there ("0", "1: 31").
bool captionLike(const QLabel *label)
{
    if (label->isHidden())
        return false;
    const QString text = spoken(label->text());
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
        return false;
    static const QRegularExpression placeholder(
        QStringLiteral("^(Label|Command|Text|List|Combo|Option|Check|Frame|Picture)\\d+$"));
    return !placeholder.match(text).hasMatch();
}

// Whether another control of `parent` stands in `gap` between a label and `widget`; buttons
// may, when `buttonsAllowed` (a caption for a row such as "Zoom [+] [-] [level]").
bool somethingBetween(const QWidget *parent, const QWidget *label, const QWidget *widget, const QRect &gap,
                      bool buttonsAllowed)
{
    for (const QWidget *other : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other == label || other == widget || other->isHidden() || qobject_cast<const QLabel *>(other)
            || (buttonsAllowed && qobject_cast<const QAbstractButton *>(other)))
            continue;
        if (gap.intersects(other->geometry()))
            return true;
    }
    return false;
}

// The label placed just before `widget`: on its left in the same row, or right above it, with
// no other control between them.
QLabel *captionBefore(const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    if (!parent)
        return nullptr;
    const QRect place = widget->geometry();
    QLabel *best = nullptr;
    int bestGap = std::numeric_limits<int>::max();
    for (QLabel *label : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (!captionLike(label))
            continue;
        const QRect at = label->geometry();
        const int rowShare = overlap(at.top(), at.bottom(), place.top(), place.bottom());
        const int columnShare = overlap(at.left(), at.right(), place.left(), place.right());
        const int reach = std::max(at.height(), 20);
        int gap = std::numeric_limits<int>::max();
        QRect between;
        bool sameRow = false;
        if (at.right() <= place.left() + 4 && rowShare * 2 >= std::min(at.height(), place.height())) {
            sameRow = true;
            gap = place.left() - at.right();
            between = QRect(QPoint(at.right() + 1, std::max(at.top(), place.top())),
                            QPoint(place.left() - 1, std::min(at.bottom(), place.bottom())));
        } else if (at.bottom() <= place.top() + 4 && columnShare > 0) {
            gap = place.top() - at.bottom() + 1; // a label in the same row wins a tie
            between = QRect(QPoint(std::max(at.left(), place.left()), at.bottom() + 1),
                            QPoint(std::min(at.right(), place.right()), place.top() - 1));
        }
        if (gap > (sameRow ? 4 : 2) * reach || gap >= bestGap)
            continue;
        if (between.isValid() && somethingBetween(parent, label, widget, between, sameRow))
            continue;
        // A label that captions the control on its right does not caption the one below too.
        if (!sameRow && somethingBetween(parent, label, widget, QRect(at.right() + 1, at.top(), 4 * reach, at.height()), false))
            continue;
        bestGap = gap;
        best = label;
    }
    return best;
}

// An arrow button without a caption says where it goes.
QString arrowName(const QWidget *widget)
{
    const auto *button = qobject_cast<const QToolButton *>(widget);
    if (!button || !button->text().isEmpty())
        return QString();
    switch (button->arrowType()) {
    case Qt::LeftArrow:
        return QStringLiteral("Previous");
    case Qt::RightArrow:
        return QStringLiteral("Next");
    case Qt::UpArrow:
        return QStringLiteral("Up");
    case Qt::DownArrow:
        return QStringLiteral("Down");
    default:
        return QString();
    }
}

// The title of a panel: its top-most label (the left-most of those in that row).
QString panelTitle(const QWidget *panel)
{
    const QLabel *title = nullptr;
    for (const QLabel *label : panel->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (spoken(label->text()).isEmpty())
            continue;
        const QRect at = label->geometry();
        if (!title || at.top() < title->geometry().top()
            || (at.top() == title->geometry().top() && at.left() < title->geometry().left()))
            title = label;
    }
    return title ? spoken(title->text()) : QString();
}

bool outsideWindow(const QWidget *widget)
{
    const QWidget *window = widget->window();
    if (window == widget)
        return false;
    const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
    return !window->rect().intersects(place);
}

// A widget asked about before the factory was installed (a label announcing its new text while
// it was built) keeps a plain interface; drop it so that the next question gets the right one.
void refreshRole(QWidget *widget)
{
    const QAccessible::Role role = qobject_cast<ChangeLabel *>(widget) ? QAccessible::StaticText
                                   : qobject_cast<FeaturePanel *>(widget) ? QAccessible::Pane
                                                                           : QAccessible::NoRole;
    if (role == QAccessible::NoRole)
        return;
    if (QAccessibleInterface *known = QAccessible::queryAccessibleInterface(widget); known && known->role() != role)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

void nameOne(QWidget *widget, const QWidget *root)
{
    if (insideCompound(widget, root))
        return;
    refreshRole(widget);
    if (auto *slider = qobject_cast<QAbstractSlider *>(widget); slider && slider->focusPolicy() == Qt::NoFocus)
        slider->setFocusPolicy(Qt::StrongFocus);
    if ((widget->focusPolicy() & Qt::TabFocus) && outsideWindow(widget))
        widget->setFocusPolicy(Qt::ClickFocus);
    if (!widget->accessibleName().isEmpty())
        return;
    QString name;
    if (qobject_cast<FeaturePanel *>(widget)) {
        name = panelTitle(widget);
    } else if (needsCaption(widget)) {
        if (QLabel *caption = captionBefore(widget)) {
            name = spoken(caption->text());
            // Readers on Linux name a font box or a list by the label it is labelled by. A label
            // with a mnemonic mark is left alone: a buddy would change how it is drawn.
            if (!caption->buddy() && !caption->text().contains(u'&'))
                caption->setBuddy(widget);
        }
    }
    if (name.isEmpty() && needsCaption(widget))
        name = spoken(widget->toolTip());
    if (name.isEmpty())
        name = arrowName(widget);
    if (!name.isEmpty())
        widget->setAccessibleName(name);
}

void nameTree(QWidget *root)
{
    nameOne(root, root->parentWidget());
    for (QWidget *widget : root->findChildren<QWidget *>())
        nameOne(widget, root);
}

// Windows and panels that build their controls when first opened are named when they show.
class ShowWatcher final : public QObject
{
public:
    explicit ShowWatcher(QObject *owner) : QObject(owner) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() || qobject_cast<FeaturePanel *>(widget))
                nameTree(widget);
        }
        return false;
    }
};

} // namespace

void nameAddedControls(QWidget *root)
{
    if (root)
        nameTree(root);
}

void nameForAssistiveTechnology(QWidget *root)
{
    static const bool installed = [] {
        QAccessible::installFactory(paintedControls);
        return true;
    }();
    Q_UNUSED(installed);
    if (!root)
        return;
    nameTree(root);
    static const char watched[] = "veltaraNamesOnShow";
    if (QCoreApplication *application = QCoreApplication::instance(); application && !root->property(watched).toBool()) {
        root->setProperty(watched, true);
        application->installEventFilter(new ShowWatcher(root));
    }
}

} // namespace platform

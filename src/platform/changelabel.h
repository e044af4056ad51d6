#pragma once

#include <QFrame>
#include <QString>
#include <optional>

// A label whose text is state: writing a different text emits changed() at once, inside the
// write, so the handlers chained to it run before the writer goes on. Writing the text it
// already holds emits nothing. It is not a QLabel, so no QLabel write can change the text
// behind the chain's back; it paints its text itself, and repaints only when the text shown
// changed.
class ChangeLabel : public QFrame
{
    Q_OBJECT
public:
    explicit ChangeLabel(const QString &text, QWidget *parent = nullptr);

    const QString &text() const { return m_text; }
    void setText(const QString &text);

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

Q_SIGNALS:
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void repaintIfChanged();

    QString m_text;
    std::optional<QString> m_painted; // the text the label shows (none: a mix of two)
    bool m_repaintAsked = false;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

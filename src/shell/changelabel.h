#pragma once

#include <QLabel>

// A label whose text is state: writing a different text emits changed() at once, inside the
// write, so the handlers chained to it run before the writer goes on. Writing the text it
// already holds emits nothing. Always write it through this class, not through QLabel.
class ChangeLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ChangeLabel(const QString &text, QWidget *parent = nullptr) : QLabel(text, parent) {}

    void setText(const QString &text)
    {
        if (text == QLabel::text())
            return;
        QLabel::setText(text);
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();
};

/*
 * Maps a stored number to a column of buttons and back, by position in the list.
 */
#include "kvpagecontrols.h"

#include <QAbstractButton>

void kvCheckChoice(const QList<QAbstractButton *> &buttons, int value)
{
    // Null buttons get an entry too, so that both lists share the same indices.
    QList<bool> exclusive;
    for (QAbstractButton *button : buttons) {
        exclusive.append(button && button->autoExclusive());
        if (button)
            button->setAutoExclusive(false);
    }
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i])
            buttons[i]->setChecked(i == value);
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i])
            buttons[i]->setAutoExclusive(exclusive[i]);
}

// Null entries are skipped but still count as positions; with several buttons checked, the lowest
// index wins.
int kvCheckedChoice(const QList<QAbstractButton *> &buttons, int keep)
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i] && buttons[i]->isChecked())
            return i;
    return keep;
}

void kvStoreText(QString &field, const QString &typed)
{
    if (typed.isEmpty() && field.isEmpty())
        return;
    field = typed;
}

#ifndef KVPAGECONTROLS_H
#define KVPAGECONTROLS_H

#include <QList>
#include <QString>

#include <initializer_list>

class QAbstractButton;

// Small shared steps of the option pages' reading and filling.

// Stores the text of a line edit as typed. An empty box leaves an empty stored text as it
// is, so that a visit that changes nothing leaves a document's bytes alone (an edit cannot
// tell a text never set from an empty one).
void kvStoreText(QString &field, const QString &typed);

// A stored choice shown as a column of radio buttons, the i-th button standing for i.

// Checks the button of value and unchecks the others; a value without a button leaves
// every button unchecked (auto-exclusive buttons refuse that on their own), so that a
// stored value the page cannot show is not replaced by a guess.
void kvCheckChoice(const QList<QAbstractButton *> &buttons, int value);

// The index of the first checked button, or keep when none is checked.
int kvCheckedChoice(const QList<QAbstractButton *> &buttons, int keep);

// The same for lists and braces of a kind of button (radio buttons, check boxes).
template <class Button>
void kvCheckChoice(const QList<Button *> &buttons, int value)
{
    kvCheckChoice(QList<QAbstractButton *>(buttons.begin(), buttons.end()), value);
}
template <class Button>
void kvCheckChoice(std::initializer_list<Button *> buttons, int value)
{
    kvCheckChoice(QList<QAbstractButton *>(buttons.begin(), buttons.end()), value);
}
template <class Button>
int kvCheckedChoice(const QList<Button *> &buttons, int keep)
{
    return kvCheckedChoice(QList<QAbstractButton *>(buttons.begin(), buttons.end()), keep);
}
template <class Button>
int kvCheckedChoice(std::initializer_list<Button *> buttons, int keep)
{
    return kvCheckedChoice(QList<QAbstractButton *>(buttons.begin(), buttons.end()), keep);
}

#endif

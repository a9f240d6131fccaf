#ifndef KVSTYLECOMBOS_H
#define KVSTYLECOMBOS_H

#include <QComboBox>

// Combo boxes that choose a style by picture or text. Each fills a fixed list in its
// constructor; an enumerated style travels as the item's data under Qt::UserRole, the
// width and font-size combos are read by their text.

class KvArrowCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit KvArrowCombo(QWidget *parent = nullptr);
};

class KvBreakCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit KvBreakCombo(QWidget *parent = nullptr);
};

class KvLineStyleCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit KvLineStyleCombo(QWidget *parent = nullptr);
};

class KvLineWidthCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit KvLineWidthCombo(QWidget *parent = nullptr);
};

class KvPointStyleCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit KvPointStyleCombo(QWidget *parent = nullptr);
};

class KvShadeStyleCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit KvShadeStyleCombo(QWidget *parent = nullptr);
};

class KvFontSizeCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit KvFontSizeCombo(QWidget *parent = nullptr);
};

// Makes the combo editable for a number or size typed by the user and keeps that text
// exactly as typed: no completion from the items (a typed "2" would otherwise become
// the item "2.5", "7" the item "72"), and Enter adds nothing to the list. The items stay
// as they are, to be chosen from the drop-down list.
void kvMakeTypedNumberCombo(QComboBox *combo);

// Makes current the item whose Qt::UserRole data equals value, or no item (the combo
// shows blank) when none carries it.
void kvSelectItemData(QComboBox *combo, int value);

// The Qt::UserRole data of the current item as an int; keep when no item is current or
// the item carries no number, so that a stored value the combo cannot show survives a
// visit of its page.
int kvCurrentItemData(const QComboBox *combo, int keep);

#endif

#ifndef KVPROPERTIESPAGE_H
#define KVPROPERTIESPAGE_H

#include <QWidget>

class QLabel;

// One page of a tree dialog. A page edits an option record that its own constructor
// is given: updateWidgets fills the controls from the record, update writes them back.
// On a page "update" always means write back; to repaint, call QWidget::update().
class KvPropertiesPage : public QWidget
{
    Q_OBJECT
public:
    explicit KvPropertiesPage(QWidget *parent = nullptr);

    virtual bool isHeadingPage() const;

public slots:
    virtual void update();
    virtual void updateDefaults();
    virtual void updateWidgets();
    virtual void setDefaultFocus();
};

// A page that only shows a heading and a message, whose texts the owner sets.
class KvPropertyHeadingPage : public KvPropertiesPage
{
    Q_OBJECT
public:
    explicit KvPropertyHeadingPage(QWidget *parent = nullptr);

    bool isHeadingPage() const override;

    QLabel *heading = nullptr;
    QLabel *message = nullptr;
};

#endif

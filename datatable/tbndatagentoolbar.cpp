/*
 * Makes the resources available, builds the strip from its form and forwards each button's press
 * as a signal, keeping no state of its own.
 */
#include "tbndatagentoolbar.h"
#include "ui_tbndatagentoolbar.h"

#include <QPushButton>

// Q_INIT_RESOURCE must be used outside any namespace, as in this free function. It makes sure that
// resources linked in from a static library are registered.
static void initDataGenToolbarResources()
{
    Q_INIT_RESOURCE(datatable);
}

TbnDataGenToolbar::TbnDataGenToolbar(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::TbnDataGenToolbar)
{
    // Comes before setupUi, so that whatever the form loads from the resources can be found.
    initDataGenToolbarResources();
    ui->setupUi(this);
    // A press fires at once: the pointer may leave the button before it is released.
    connect(ui->highlight, &QPushButton::pressed, this, &TbnDataGenToolbar::highlight);
    connect(ui->mask, &QPushButton::pressed, this, &TbnDataGenToolbar::mask);
    connect(ui->generatePDF, &QPushButton::pressed, this, &TbnDataGenToolbar::generatePDF);
    connect(ui->generateBivariate, &QPushButton::pressed, this,
            &TbnDataGenToolbar::generateBivariate);
    connect(ui->generateTimeSeries, &QPushButton::pressed, this,
            &TbnDataGenToolbar::generateTimeSeries);
    connect(ui->generateDiceRolls, &QPushButton::pressed, this,
            &TbnDataGenToolbar::generateDiceRolls);
    connect(ui->reuseFormula, &QPushButton::pressed, this, &TbnDataGenToolbar::reuseFormula);
}

TbnDataGenToolbar::~TbnDataGenToolbar()
{
    delete ui;
}

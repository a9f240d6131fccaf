#include "tbndatagenwizard.h"
#include "ui_tbndatagenwizard.h"

#include "tbnnumbertext.h"

#include <QComboBox>

TbnDataGenWizard::TbnDataGenWizard(QWidget *parent)
    : KvPropertiesPage(parent)
{
    // The form sets the object name only when the page has none yet; the pages' own
    // forms then keep it.
    Ui::TbnDataGenWizard form;
    form.setupUi(this);
}

void TbnDataGenWizard::updateDefaults()
{
    update();
}

void TbnDataGenWizard::fillColumnCombo(QComboBox *combo, int column)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItems(QStringLiteral("A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z")
                        .split(QLatin1Char(',')));
    if (column >= 0 && column < combo->count())
        combo->setCurrentIndex(column);
}

QString TbnDataGenWizard::argumentSeparator()
{
    return QString(KvLocaleSeparators().listSeparator);
}

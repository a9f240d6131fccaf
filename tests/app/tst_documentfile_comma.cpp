// Documents in a locale whose decimal point is a comma.

#include "tbnforeignseparators.h"

#include <QTemporaryDir>
#include <QtTest>

class TstDocumentFileComma : public QObject
{
    Q_OBJECT
    QTemporaryDir folder;

private slots:
    void init() { TbnTest::clearSettings(); }

    void localeHasACommaPoint() { QCOMPARE(tbnFormulaSeparators().decimalPoint, QLatin1Char(',')); }

    // A document written where the decimal point is "." and the formula separator ","
    // reads the same here: the texts in this machine's separators, the formula column
    // computed alike at the first edit, the scale's numbers 0,5 to 4,5. Without the
    // writer's mark the texts are read as they always were.
    void pointDocumentReadAlike_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::newRow("written under a decimal point") << true;
        QTest::newRow("no mark, as before") << false;
    }
    void pointDocumentReadAlike()
    {
        QFETCH(bool, marked);
        const QString file = folder.filePath(QStringLiteral("point.tnd"));
        TbnForeign::writeDocument(file, TbnForeign::pointMachine(), marked);
        TbnForeign::readDocument(file, TbnForeign::pointMachine(), TbnForeign::commaMachine(), marked);
    }

    // A document written here opens here as written, texts and all.
    void ownDocumentReadAsWritten()
    {
        const QString file = folder.filePath(QStringLiteral("own.tnd"));
        TbnForeign::writeDocument(file, TbnForeign::commaMachine(), true);
        TbnForeign::readDocument(file, TbnForeign::commaMachine(), TbnForeign::commaMachine(), true);
    }
};

QTEST_MAIN(TstDocumentFileComma)
#include "tst_documentfile_comma.moc"

#include "kvdialogseam.h"
#include "kvgraphicbase.h"
#include "kvgraphiccollection.h"
#include "kvprogramexit.h"
#include "kvsettings.h"
#include "tabulon3.h"
#include "tabulondata3.h"
#include "tabulonwidget.h"
#include "tbndatatable.h"
#include "tbndialogresponder.h"
#include "tbnmainwidget.h"
#include "tbnstattable.h"
#include "tbntestsupport.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(KvMainWindow::OleMode)

namespace {

using TbnTest::HomeFolder;

// Answers every message box with the given button and counts the boxes by title.
struct MessageAnswers
{
    QMessageBox::StandardButton answer = QMessageBox::No;
    QStringList titles;
    void install()
    {
        KvDialogSeam::setMessageHook([this](QMessageBox::Icon, const QString &title, const QString &,
                                            QMessageBox::StandardButtons,
                                            QMessageBox::StandardButton) {
            titles << title;
            return answer;
        });
    }
};
} // namespace

class TstMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        TbnTest::clearSettings();
        KvDialogSeam::reset();
        KvProgramExit::reset();
    }
    void cleanup()
    {
        KvDialogSeam::reset();
        KvProgramExit::reset();
    }

    void argumentTable_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<KvMainWindow::OleMode>("mode");
        QTest::addColumn<bool>("word");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exchange");
        using W = KvMainWindow;
        QTest::newRow("none") << QStringList() << W::OleNone << false << "" << "";
        QTest::newRow("oleedit lower") << QStringList{"oleedit", "TbnTemp"} << W::OleEdit << false << ""
                                       << "TbnTemp";
        QTest::newRow("OLEEDIT upper") << QStringList{"OLEEDIT", "TbnTemp"} << W::OleEdit << false
                                       << "" << "TbnTemp";
        QTest::newRow("OLEEDIT alone") << QStringList{"OLEEDIT"} << W::OleEdit << false << "" << "";
        QTest::newRow("OleNew mixed") << QStringList{"OleNew", "X"} << W::OleNew << false << "" << "X";
        QTest::newRow("oleUpdate") << QStringList{"oleUpdate", "TbnTemp"} << W::OleUpdate << false << ""
                                   << "TbnTemp";
        QTest::newRow("word") << QStringList{"word"} << W::OleNone << true << "" << "";
        QTest::newRow("WoRd with second") << QStringList{"WoRd", "x"} << W::OleNone << true << "" << "x";
        QTest::newRow("converting is a path")
            << QStringList{"OLECONVERTING"} << W::OleNone << false << "OLECONVERTING" << "";
        QTest::newRow("path") << QStringList{"/home/t/a b.tnd"} << W::OleNone << false
                              << "/home/t/a b.tnd" << "";
        QTest::newRow("path with second, third ignored")
            << QStringList{"a.tnd", "TbnTemp", "more"} << W::OleNone << false << "a.tnd" << "TbnTemp";
        QTest::newRow("verb with blanks is a path")
            << QStringList{" WORD"} << W::OleNone << false << " WORD" << "";
    }
    void argumentTable()
    {
        QFETCH(QStringList, arguments);
        const KvMainWindow::CommandLine line = KvMainWindow::parseArguments(arguments);
        QTEST(line.oleMode, "mode");
        QTEST(line.installWordTemplate, "word");
        QTEST(line.path, "path");
        QTEST(line.exchangeName, "exchange");
    }

    void applicationIdentity()
    {
        Tabulon3 window;
        window.setArguments({});
        QCOMPARE(window.windowTitle(), QStringLiteral("Tabulon 3"));
        QCOMPARE(window.objectName(), QStringLiteral("Tabulon3Class"));
        window.initialize();
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Tabulon 3"));
        QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("3.007.1"));
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Wendrake"));
        QCOMPARE(KvMainWindow::majorVersion(), 3);
        QCOMPARE(QSettings().format(), QSettings::IniFormat);
        QVERIFY(window.graphicCollection());
        QCOMPARE(window.centralWidget() != nullptr, true);
    }

    // Without arguments the program starts with one new page, not yet modified and not
    // yet named.
    void startsWithOnePage()
    {
        Tabulon3 window;
        window.setArguments({});
        window.initialize();
        KvGraphicCollection *pages = window.graphicCollection();
        QCOMPARE(pages->count(), 1);
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(pages->currentGraphic());
        QCOMPARE(pages->currentGraphic()->graphicCollection(), pages);
        QVERIFY(window.currentFile.isEmpty());
        QCOMPARE(window.windowTitle(), QStringLiteral("Tabulon 3"));
    }

    // Ending the window lets the panes go of its page without preparing the statistics
    // table for no page: not one of its row labels is set again (each would measure its
    // rows, a long wait with a fitted line's equation of two long column titles).
    void endingLeavesTheStatisticsTable()
    {
        auto *window = new Tabulon3;
        window->setArguments({});
        window->initialize();
        auto *page = qobject_cast<TabulonWidget *>(window->graphicCollection()->currentGraphic());
        QVERIFY(page);
        TabulonData3 *doc = page->document();
        for (KvOptionDataSet &ds : doc->options.dataSets)
            ds.columns[0] = ds.columns[1] = ds.columns[2] = -1;
        KvOptionDataSet &scatter = doc->options.dataSets[0];
        scatter.graphType = TbnGraphType::scattergraph;
        scatter.columns[0] = 0;
        scatter.columns[1] = 1;
        // x = 1..5, y = 3, 5, 7, 9, 11: the line y = 1 + 2x.
        for (int r = 0; r < 5; ++r) {
            doc->columns[0].setText(r, QString::number(r + 1));
            doc->columns[1].setText(r, QString::number(2 * r + 3));
        }
        TbnStatTable *stats = window->panes()->statTable();
        stats->update();
        QVERIFY(stats->isTwoColumnTable());
        QCOMPARE(stats->item(5, 0)->text(), QStringLiteral("B = 1 + 2A"));

        int labelsSet = 0;
        connect(stats->model(), &QAbstractItemModel::headerDataChanged,
                [&labelsSet](Qt::Orientation orientation, int, int) {
                    if (orientation == Qt::Vertical)
                        ++labelsSet;
                });
        delete window;
        QCOMPARE(labelsSet, 0);
    }

    // WORD installs and ends at once, before any document, action or window exists.
    void wordEndsAtOnce()
    {
        QList<int> codes;
        KvProgramExit::setHook([&codes](int code) { codes << code; });
        Tabulon3 window;
        window.setArguments({"Word", "ignored"});
        window.initialize();
        QCOMPARE(codes, QList<int>{0});
        QVERIFY(!window.graphicCollection());
        QVERIFY(!window.isVisible());
    }

    void wordQuestionAskedOnce_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(QMessageBox::Yes);
        QTest::newRow("no") << int(QMessageBox::No);
    }
    void wordQuestionAskedOnce()
    {
        QFETCH(int, answer);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const HomeFolder profile(home.path(), home.path());
        QVERIFY(QDir().mkpath(home.path() + "/AppData/Roaming/Microsoft/Word/STARTUP"));
        MessageAnswers answers;
        answers.answer = QMessageBox::StandardButton(answer);
        answers.install();
        {
            Tabulon3 window;
            window.setArguments({});
            window.initialize();
            window.askWordIntegration();
            window.askWordIntegration();
        }
        // A Yes is followed by what the copy did (here: no template beside the program).
        QStringList asked{"Integrate With Word?"};
        if (answer == QMessageBox::Yes)
            asked << "Tabulon";
        QCOMPARE(answers.titles, asked);
        {
            KvSettings settings;
            QCOMPARE(settings.value("BaseDoc/checkedWordIntegration").toBool(), true);
        }
        Tabulon3 next; // a later run
        next.setArguments({});
        next.initialize();
        next.askWordIntegration();
        QCOMPARE(answers.titles, asked);
    }

    // Where the word processor has no start-up folder a Yes could do nothing: the question
    // is not asked and nothing is remembered, so it comes once the folder appears.
    void wordQuestionOnlyWhereTheFolderExists()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const HomeFolder profile(home.path(), home.path());
        MessageAnswers answers;
        answers.install();
        const QString word = home.path() + "/AppData/Roaming/Microsoft/Word";
        for (int step = 0; step < 3; ++step) {
            if (step == 1)
                QVERIFY(QDir().mkpath(word)); // the folder without a start-up folder
            if (step == 2)
                QVERIFY(QDir().mkpath(word + "/Startup"));
            Tabulon3 window;
            window.setArguments({});
            window.initialize();
            window.askWordIntegration();
            QCOMPARE(answers.titles.size(), step == 2 ? 1 : 0);
            KvSettings settings;
            QCOMPARE(settings.value("BaseDoc/checkedWordIntegration").toBool(), step == 2);
        }
    }

    // The start-up folder: "Startup" in any letter case under its real name, else the
    // sub-folder whose name sorts last (a localised name); none without a sub-folder.
    void wordStartupFolder_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no word folder") << QStringList() << QString();
        QTest::newRow("no sub-folder") << QStringList{""} << QString();
        QTest::newRow("lower case") << QStringList{"Addins", "startup", "Templates"} << "startup";
        QTest::newRow("upper case") << QStringList{"STARTUP", "Zebra"} << "STARTUP";
        QTest::newRow("localised") << QStringList{"Addins", "Demarrage"} << "Demarrage";
    }
    void wordStartupFolder()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, expected);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const HomeFolder profile(home.path(), home.path());
        const QString word = home.path() + "/AppData/Roaming/Microsoft/Word/";
        for (const QString &f : folders)
            QVERIFY(QDir().mkpath(word + f));
        const QString found = KvMainWindow::wordStartupFolder();
        if (expected.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found));
        else
            QCOMPARE(found, QDir(word).absolutePath() + "/" + expected + "/");
    }

    // Without a stored geometry the window takes two thirds of the screen, centred, and
    // never less than the form's size.
    void defaultGeometry_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << QRect(320, 180, 1280, 720);
        QTest::newRow("1280x800 below a panel") << QRect(0, 24, 1280, 776) << QRect(214, 153, 853, 517);
        QTest::newRow("second screen") << QRect(1920, 0, 1200, 900) << QRect(2120, 150, 800, 600);
        QTest::newRow("small screen") << QRect(0, 0, 800, 500) << QRect(100, 50, 600, 400);
    }
    void defaultGeometry()
    {
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        const QRect r = KvMainWindow::defaultGeometry(available, QSize(600, 400));
        QCOMPARE(r.size(), expected.size());
        QVERIFY(qAbs(r.center().x() - available.center().x()) <= 1);
        QVERIFY(qAbs(r.center().y() - available.center().y()) <= 1);
        QVERIFY(qAbs(r.left() - expected.left()) <= 1 && qAbs(r.top() - expected.top()) <= 1);
    }

    // A fresh profile opens large enough to show the panes; a stored geometry stands.
    void firstStartShowsThePanes()
    {
        {
            Tabulon3 window;
            window.setArguments({});
            window.initialize();
            const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
            QCOMPARE(window.geometry().size(),
                     KvMainWindow::defaultGeometry(screen, QSize(600, 400)).size());
            window.setGeometry(QRect(screen.topLeft() + QPoint(10, 10), QSize(700, 500)));
            KvSettings settings;
            settings.setValue(QStringLiteral("mainWindowGeometry"), window.saveGeometry());
        }
        Tabulon3 next;
        next.setArguments({});
        next.initialize();
        QCOMPARE(next.geometry().size(), QSize(700, 500));
    }

    // The geometry is stored before the question, so it stays even when the close is
    // cancelled; Cancel keeps the window open, No closes it.
    void closeAsksToSaveModified()
    {
        MessageAnswers answers;
        answers.answer = QMessageBox::Cancel;
        answers.install();
        Tabulon3 window;
        window.setArguments({});
        window.initialize();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.graphicCollection()->setModified(true);
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QCOMPARE(answers.titles, QStringList{"Tabulon"});
        {
            KvSettings settings;
            QVERIFY(!settings.value("mainWindowGeometry").toByteArray().isEmpty());
            QVERIFY(settings.contains("mainWindowState"));
        }
        answers.answer = QMessageBox::No;
        QVERIFY(window.close());
        QCOMPARE(answers.titles.size(), 2);
    }

    // After New, Open or Close and New the keyboard is in the data table, as at the start:
    // the first keys typed go into the current cell.
    void keysGoToTheTableAfterTheFileCommands_data()
    {
        QTest::addColumn<QString>("commands");
        QTest::newRow("at the start") << "";
        QTest::newRow("new") << "new";
        QTest::newRow("close, then new") << "close new";
        QTest::newRow("open") << "open";
        QTest::newRow("close, then open") << "close open";
    }

    void keysGoToTheTableAfterTheFileCommands()
    {
        QFETCH(QString, commands);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString saved = folder.filePath(QStringLiteral("empty.tnd"));
        TbnTest::DialogResponder answers;
        answers.setDefaultMessageAnswer(QMessageBox::No);
        answers.setOpenFileAnswer(saved);
        Tabulon3 window;
        window.setArguments({});
        window.initialize();
        QVERIFY(window.saveFile(saved));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        TbnDataTable *table = window.panes()->dataTable();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
        const QStringList steps = commands.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!steps.isEmpty()) {
            // Something typed first, so that every command has a document to let go of.
            table->setCurrentCell(3, 2);
            QTest::keyClick(table, Qt::Key_9);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(table->cellText(3, 2), QStringLiteral("9"));
        }
        for (const QString &step : steps) {
            if (step == QLatin1String("new"))
                window.fileNew();
            else if (step == QLatin1String("close"))
                QVERIFY(window.fileClose());
            else
                window.fileOpen();
        }
        if (!steps.isEmpty())
            QCOMPARE(table->cellText(3, 2), QString());
        table = window.panes()->dataTable();
        QVERIFY(table->isVisible());

        // 5 and Return, where the keyboard is.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, Qt::Key_5);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(table->cellText(0, 0), QStringLiteral("5"));
        QCOMPARE(table->currentRow(), 1);
    }

    void closeUnmodifiedAsksNothing()
    {
        MessageAnswers answers;
        answers.install();
        Tabulon3 window;
        window.setArguments({});
        window.initialize();
        window.show();
        QVERIFY(window.close());
        QVERIFY(answers.titles.isEmpty());
    }

    // Yes saves; a save that does not happen (the name dialog cancelled) keeps the window.
    void yesWithCancelledSaveKeepsWindow()
    {
        MessageAnswers answers;
        answers.answer = QMessageBox::Yes;
        answers.install();
        int dialogs = 0;
        KvDialogSeam::setSaveFileHook([&dialogs](const QString &caption, const QString &,
                                                 const QString &filter) {
            ++dialogs;
            [&] {
                QCOMPARE(caption, QStringLiteral("Save File"));
                QCOMPARE(filter, QStringLiteral("Tabulon (*.tnd)"));
            }();
            return QString();
        });
        Tabulon3 window;
        window.setArguments({});
        window.initialize();
        window.show();
        window.graphicCollection()->setModified(true);
        QVERIFY(!window.close());
        QCOMPARE(dialogs, 1);
        QVERIFY(window.isVisible());
    }

    // In an embedding mode closing hands the result back and asks nothing.
    void embeddingCloseAsksNothing()
    {
        MessageAnswers answers;
        answers.install();
        QList<int> codes;
        KvProgramExit::setHook([&codes](int code) { codes << code; });
        Tabulon3 window;
        window.setArguments({"OLEEDIT", "TbnTemp"});
        window.initialize();
        QCOMPARE(window.oleMode, KvMainWindow::OleEdit);
        QCOMPARE(window.exchangeName, QStringLiteral("TbnTemp"));
        window.show();
        window.graphicCollection()->setModified(true);
        window.close();
        QVERIFY(answers.titles.isEmpty());
        QCOMPARE(codes, QList<int>{0});
        KvSettings settings;
        QVERIFY(!settings.contains("mainWindowGeometry"));
    }

    // A run without arguments takes the size of the previous run, in the normal state
    // even when that run ended maximised.
    void geometryOfLastRun()
    {
        MessageAnswers answers;
        answers.install();
        // Tall enough for the graph control toolbar's column beside the page, and below the
        // room a title bar takes on the test screen (800 x 600), so that the window fits on
        // it whole.
        QSize size(720, 580);
        {
            Tabulon3 first;
            first.setArguments({});
            first.initialize();
            first.show();
            first.resize(size);
            QTRY_COMPARE(first.size(), size);
            QVERIFY(first.close());
        }
        {
            Tabulon3 second;
            second.setArguments({});
            second.initialize();
            QCOMPARE(second.size(), size);
            second.show();
            second.setWindowState(Qt::WindowMaximized);
            QVERIFY(second.close());
        }
        Tabulon3 third;
        third.setArguments({});
        third.initialize();
        QVERIFY(!(third.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)));
    }
};

QTEST_MAIN(TstMainWindow)
#include "tst_mainwindow.moc"

/*
 * Tests the update check from the server's reply to the dialog and the stored dates, and beside it
 * the Help and Resources entries and the about box. check() stores the address of a local server
 * that hands out a prepared version list, runs a KvUpdateChecker against it and records what the
 * update dialog showed and opened. The tests share the program's settings, a faked date and a
 * catcher for opened addresses, so init() sets all three afresh before each test. Settings have to
 * be in place before the checker runs, because the tests steer it through them.
 */
#include "kvaboutdialog.h"
#include "kvdialogseam.h"
#include "kvsettings.h"
#include "kvupdateavailabledlg.h"
#include "kvupdatechecker.h"
#include "tabulon3.h"
#include "tbndialogresponder.h"
#include "tbnstartedwindow.h"
#include "tbntestsupport.h"

#include <QAction>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// The name must be the object name the dialog gives its child: findChild returns null for any
// other, and the callers use the result at once.
QLabel *label(QObject *parent, const char *name) { return parent->findChild<QLabel *>(name); }
QPushButton *button(QObject *parent, const char *name)
{
    return parent->findChild<QPushButton *>(name);
}

// Serves one fixed body to every request on 127.0.0.1 and remembers what was asked.
class VersionsServer : public QObject
{
    Q_OBJECT
public:
    // Read anew for each request, so it has to be set before the checker sends one.
    QByteArray body;
    // Holds request lines only, without headers, such as "GET /KvVersions.php HTTP/1.1".
    QStringList requests;

    // No port is passed, so the system picks a free one and test runs side by side don't collide.
    // address() is therefore useful only after this has returned true.
    bool start()
    {
        connect(&server, &QTcpServer::newConnection, this, &VersionsServer::answer);
        return server.listen(QHostAddress::LocalHost);
    }
    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1/KvVersions.php").arg(server.serverPort());
    }

private slots:
    void answer()
    {
        // One newConnection signal may stand for several waiting connections, so the queue is
        // emptied until it yields null.
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray request = socket->readAll();
                requests << QString::fromLatin1(request.left(request.indexOf('\r')));
                // The length is sent even for an empty body, so the client can tell a complete
                // empty reply from one cut off.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: "
                              + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n"
                              + body);
                // Closes only after the bytes still waiting have been written, so the reply isn't
                // truncated.
                socket->disconnectFromHost();
            });
            // The socket is still emitting its own signal here, so it must not be deleted
            // directly.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

private:
    QTcpServer server;
};

// The date lives outside the test class because fakeToday() is a plain function with no object to
// read it from. Tests move it forward to let days pass.
QDate fakeDay;
QDate fakeToday() { return fakeDay; }

// Copies of the dialog's texts, taken while it is open, so that tests can compare them once it is
// gone. The addresses stand in the order of the clicks: download first, then what's new.
struct DialogSeen
{
    QString label, newVersion, versionCompare, download, closeFirst;
    QList<QUrl> opened;
};

// An invalid QVariant removes the key instead of storing it, which lets the data tables express
// "missing" as a plain QVariant().
void setUpdates(const QString &key, const QVariant &value)
{
    KvSettings settings;
    settings.beginGroup(QStringLiteral("Updates"));
    if (value.isValid())
        settings.setValue(key, value);
    else
        settings.remove(key);
    // Writes the change out at once, so that a settings object opened later finds it in the file.
    settings.sync();
}

QVariant updates(const QString &key)
{
    KvSettings settings;
    settings.beginGroup(QStringLiteral("Updates"));
    return settings.value(key);
}

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSignalSpy records signal arguments as variants and needs the pointer type registered
        // for that.
        qRegisterMetaType<QNetworkReply *>();
        // Sends QDesktopServices::openUrl for these schemes to the catcher, so a test opens no
        // browser, viewer or mail program and can compare the addresses instead.
        for (const char *scheme : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &catcher, "open");
    }
    void init()
    {
        TbnTest::clearSettings();
        catcher.urls.clear();
        fakeDay = QDate(2026, 3, 10);
        KvUpdateChecker::today = fakeToday;
    }
    // Qt Test runs this after a failed test too, so a QVERIFY that leaves early doesn't skip the
    // reset.
    void cleanup() { KvDialogSeam::reset(); }

    void replies_data();
    void replies();
    void majorUpgradeAtMostOnceIn30Days();
    void weeklyCheck_data();
    void weeklyCheck();
    void helpEntryTogglesTheAutomaticCheck();
    void helpFilesOnlyWhenPresent();
    void helpLocationsOpenAsFilesOrPages();
    void webPagesOfHelpAndResources_data();
    void webPagesOfHelpAndResources();
    void aboutBox();

private:
    // Runs one check against the local server; returns the dialogs shown.
    QList<DialogSeen> check(const QByteArray &body, int *requests = nullptr);
    // A member, not a local of some test, because the URL handlers set in initTestCase() point to
    // it for the whole run.
    TbnTest::UrlCatcher catcher;
};

// The server, the checker and the dialog responder live for one call only, so each call counts as
// a new start of the program, while settings and faked date carry over from one call to the next.
QList<DialogSeen> TestUpdateCheck::check(const QByteArray &body, int *requests)
{
    VersionsServer server;
    server.body = body;
    if (!server.start())
        qFatal("no local server");
    // Stored on each call, since every new server may listen on another port.
    setUpdates(QLatin1String(KvUpdateChecker::AddressKey), server.address());
    QList<DialogSeen> seen;
    TbnTest::DialogResponder answers;
    // Stands in for the user. A dialog of any other class is rejected and not recorded, so it
    // doesn't count as an update dialog.
    answers.setExecHandler([&](QDialog *dialog) {
        auto *d = qobject_cast<KvUpdateAvailableDlg *>(dialog);
        if (!d)
            return int(QDialog::Rejected);
        DialogSeen s{label(d, "label")->text(), label(d, "newVersion")->text(), label(d, "versionCompare")->text(),
                     button(d, "download")->text(), label(d, "closeFirst")->text(), {}};
        // Drops addresses opened earlier, so that the record holds just those of this dialog's two
        // buttons.
        catcher.urls.clear();
        button(d, "download")->click();
        button(d, "whatsNew")->click();
        s.opened = catcher.urls;
        seen << s;
        // Closes the dialog through its own button, so the result handed back is the one the
        // dialog set.
        button(d, "OK")->click();
        return d->result();
    });
    KvUpdateChecker checker;
    // The spy must exist before the check starts, or a quick reply could go unnoticed.
    QSignalSpy done(checker.findChild<QNetworkAccessManager *>(), SIGNAL(finished(QNetworkReply *)));
    // With true the weekly limit doesn't hold the check back: majorUpgradeAtMostOnceIn30Days()
    // gets a reply after seven days, which weeklyCheck() shows to be too early for false.
    checker.checkIfDue(true);
    // A missing reply only warns and leaves the list empty, which looks like "no dialog".
    // replies() therefore also compares the number of requests.
    if (!done.wait(10000))
        qWarning("no reply");
    if (requests)
        *requests = server.requests.size();
    return seen;
}

// A line has eight fields split by semicolons: VER, a number, the product, major, minor, download
// address, news address and one more. The tail supplies the last three. The running program is
// 3.7, shown as 3.007, so minor 8 is newer and 7 is not.
void TestUpdateCheck::replies_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QString>("compare");
    const QByteArray d = "https://dl.wendrake.example/get";
    const QByteArray w = "https://www.wendrake.example/news";
    const QByteArray tail = ";" + d + ";" + w + ";extra";
    QTest::newRow("newer minor") << QByteArray("VER;3;Tabulon;3;8" + tail + "\n") << 1
                                 << "Current Version 3.007   -  New Version  3.008";
    // The carriage return lands in the eighth field, so it spoils neither address.
    QTest::newRow("carriage return stays in the last field")
        << QByteArray("VER;3;Tabulon;3;12" + tail + "\r\n") << 1
        << "Current Version 3.007   -  New Version  3.012";
    // The version is newer and both addresses are good, but seven fields are one too few for the
    // line to count.
    QTest::newRow("without the eighth field")
        << QByteArray("VER;3;Tabulon;3;8;" + d + ";" + w + "\n") << 0 << "";
    QTest::newRow("same version") << QByteArray("VER;3;Tabulon;3;7" + tail) << 0 << "";
    QTest::newRow("older major") << QByteArray("VER;3;Tabulon;2;9" + tail) << 0 << "";
    QTest::newRow("other products only")
        << QByteArray("VER;5;Other;3;9" + tail + "\nVER;4;More;9;0" + tail) << 0 << "";
    QTest::newRow("malformed numbers")
        << QByteArray("VER;three;Tabulon;3;8" + tail + "\nVER;3;Tabulon;3;eight" + tail) << 0 << "";
    // 99999999999 exceeds the int maximum of 2147483647; the line must be passed over, not read as
    // some wrapped number.
    QTest::newRow("minor beyond the int range")
        << QByteArray("VER;3;Tabulon;3;99999999999" + tail) << 0 << "";
    QTest::newRow("first field not VER") << QByteArray("ver;3;Tabulon;3;8" + tail) << 0 << "";
    // Only the address differs from a line that would be offered, so the refusal comes from its
    // scheme. The next row does the same for the second address.
    QTest::newRow("a file address") << QByteArray("VER;3;Tabulon;3;8;file:///bin/sh;" + w + ";x")
                                    << 0 << "";
    QTest::newRow("a program address")
        << QByteArray("VER;3;Tabulon;3;8;" + d + ";javascript:alert(1);x") << 0 << "";
    // The first newer line wins, not the highest: 3.009 is shown although 3.010 follows.
    QTest::newRow("several newer lines, one dialog")
        << QByteArray("junk\nVER;3;Tabulon;3;9" + tail + "\nVER;3;Tabulon;3;10" + tail) << 1
        << "Current Version 3.007   -  New Version  3.009";
    // The first line alone would bring up a dialog, as in the first row. The 71680 bytes of filler
    // push the reply over 65536, and then nothing of it is used.
    QByteArray huge = "VER;3;Tabulon;3;8" + tail + "\n";
    huge += QByteArray(70 * 1024, 'x');
    QTest::newRow("over 64 KiB") << huge << 0 << "";
    QTest::newRow("empty") << QByteArray() << 0 << "";
}

void TestUpdateCheck::replies()
{
    QFETCH(QByteArray, body);
    QFETCH(int, dialogs);
    QFETCH(QString, compare);
    int requests = 0;
    const QList<DialogSeen> seen = check(body, &requests);
    QCOMPARE(requests, 1);
    QCOMPARE(seen.size(), dialogs);
    if (dialogs) {
        QCOMPARE(seen.first().versionCompare, compare);
        QCOMPARE(seen.first().label, QStringLiteral("Update Available"));
        QCOMPARE(seen.first().newVersion,
                 QStringLiteral("A new version of Tabulon is available for download."));
        QCOMPARE(seen.first().download, QStringLiteral("Download Tabulon"));
        QCOMPARE(seen.first().closeFirst,
                 QStringLiteral("Close Tabulon BEFORE installing downloaded updates."));
        QCOMPARE(seen.first().opened,
                 QList<QUrl>({QUrl("https://dl.wendrake.example/get"),
                              QUrl("https://www.wendrake.example/news")}));
    }
    // Holds for every row: a reply that is refused or empty still counts as a check made today.
    QCOMPARE(updates(QStringLiteral("LastCheck")).toDate(), fakeDay);
    // Kept as text that the settings file reads back (not as a binary value).
    QFile file(KvSettings().fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("LastCheck=2026-03-10"));
}

void TestUpdateCheck::majorUpgradeAtMostOnceIn30Days()
{
    // A missing key counts as switched on here, as the dialog below shows.
    setUpdates(QStringLiteral("CheckForUpdates"), QVariant());
    // Major 4 with minor 0 is newer than 3.7: the major number decides before the minor one.
    const QByteArray reply =
        "VER;3;Tabulon;4;0;https://dl.wendrake.example/4;https://www.wendrake.example/4;x\n";
    QList<DialogSeen> seen = check(reply);
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().label, QStringLiteral("Tabulon 4 Available"));
    QCOMPARE(seen.first().newVersion,
             QStringLiteral("A new MAJOR version update is available for download"));
    QCOMPARE(updates(QStringLiteral("LastCheckMajor")).toDate(), fakeDay);
    QFile file(KvSettings().fileName());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("LastCheckMajor=2026-03-10"));

    // A week later: not yet 30 days, nothing shown, the date still moves on.
    fakeDay = fakeDay.addDays(7);
    QCOMPARE(check(reply).size(), 0);
    QCOMPARE(updates(QStringLiteral("LastCheckMajor")).toDate(), fakeDay);
    // Exactly 30 days after that: "30 days later is before today" is false.
    fakeDay = fakeDay.addDays(30);
    // The previous check moved the stored date to 17 March. Thirty days later is 16 April, which
    // is today and not before it, so nothing is shown.
    QCOMPARE(check(reply).size(), 0);
    // Counted from 16 April, the limit ends on 16 May; today is 17 May, so the dialog appears
    // again.
    fakeDay = fakeDay.addDays(31);
    QCOMPARE(check(reply).size(), 1);

    // With the automatic check off, the major line is passed over and nothing written.
    setUpdates(QStringLiteral("CheckForUpdates"), false);
    // With the date gone, the 30 day limit can't be what keeps the dialog away, and any date found
    // afterwards would have been written by this check.
    setUpdates(QStringLiteral("LastCheckMajor"), QVariant());
    QCOMPARE(check(reply).size(), 0);
    QVERIFY(!updates(QStringLiteral("LastCheckMajor")).isValid());
}

// The limit is strict. With today at 10 March, a check seven days ago was on 3 March, and seven
// days after that is today, not before it: not due. Eight days ago gives 9 March, so the request
// is sent. A missing or unreadable date counts as due.
void TestUpdateCheck::weeklyCheck_data()
{
    QTest::addColumn<QVariant>("enabled");
    QTest::addColumn<QVariant>("lastCheck"); // days before today; invalid = missing
    QTest::addColumn<bool>("sent");
    QTest::newRow("fresh settings") << QVariant() << QVariant() << true;
    QTest::newRow("off") << QVariant(false) << QVariant() << false;
    QTest::newRow("six days ago") << QVariant(true) << QVariant(6) << false;
    QTest::newRow("seven days ago") << QVariant(true) << QVariant(7) << false;
    QTest::newRow("eight days ago") << QVariant(true) << QVariant(8) << true;
    QTest::newRow("unreadable date") << QVariant(true) << QVariant(QStringLiteral("soon")) << true;
}

void TestUpdateCheck::weeklyCheck()
{
    QFETCH(QVariant, enabled);
    QFETCH(QVariant, lastCheck);
    QFETCH(bool, sent);
    VersionsServer server;
    QVERIFY(server.start());
    setUpdates(QLatin1String(KvUpdateChecker::AddressKey), server.address());
    setUpdates(QStringLiteral("CheckForUpdates"), enabled);
    // An int is a number of days to count back from the faked today; text and the invalid value
    // are passed on as they are.
    if (lastCheck.type() == QVariant::Int)
        setUpdates(QStringLiteral("LastCheck"),
                   fakeDay.addDays(-lastCheck.toInt()).toString(Qt::ISODate));
    else
        setUpdates(QStringLiteral("LastCheck"), lastCheck);
    TbnTest::DialogResponder answers;
    KvUpdateChecker checker;
    QSignalSpy done(checker.findChild<QNetworkAccessManager *>(), SIGNAL(finished(QNetworkReply *)));
    checker.checkIfDue(false);
    if (sent) {
        QVERIFY(done.wait(10000));
        // Compares the whole list, so a second request would fail as well as a wrong path.
        QCOMPARE(server.requests, QStringList({"GET /KvVersions.php HTTP/1.1"}));
        QCOMPARE(updates(QStringLiteral("LastCheck")).toDate(), fakeDay);
        // At most one request per start.
        checker.checkIfDue(true);
        // Even true sends nothing more from the same checker. wait() looks only for a signal that
        // arrives during the wait, so the first reply doesn't count.
        QVERIFY(!done.wait(300));
    } else {
        // The wait also runs the event loop, without which a wrongly sent request could not reach
        // the server before the next line looks.
        QVERIFY(!done.wait(300));
        QVERIFY(server.requests.isEmpty());
    }
}

void TestUpdateCheck::helpEntryTogglesTheAutomaticCheck()
{
    // The entry starts unticked although weeklyCheck() shows that a missing key lets the automatic
    // check run.
    setUpdates(QStringLiteral("CheckForUpdates"), QVariant());
    TbnTest::StartedWindow started;
    Tabulon3 &w = started.w;
    // A missing key shows no check mark; the first click writes true, the second false.
    QVERIFY(w.checkUpdatesAct->isCheckable());
    QVERIFY(!w.checkUpdatesAct->isChecked());
    w.checkUpdatesAct->trigger();
    QCOMPARE(updates(QStringLiteral("CheckForUpdates")), QVariant(true));
    QVERIFY(w.checkUpdatesAct->isChecked());
    w.checkUpdatesAct->trigger();
    QCOMPARE(updates(QStringLiteral("CheckForUpdates")).toBool(), false);
    QVERIFY(!w.checkUpdatesAct->isChecked());
}

void TestUpdateCheck::helpFilesOnlyWhenPresent()
{
    // An empty manual is put beside the test program before the window starts, as the menu takes
    // in only files found by then.
    const QString manual = QCoreApplication::applicationDirPath() + QStringLiteral("/tn3_manl.pdf");
    QFile file(manual);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    TbnTest::StartedWindow started;
    Tabulon3 &w = started.w;
    // Removed before the comparisons, so that a failing one doesn't leave the file for other
    // tests. The entry stays in the menu all the same.
    QFile::remove(manual);
    const QList<QAction *> help = w.helpMenu->actions();
    QVERIFY(help.contains(w.helpManualAct));
    QVERIFY(!help.contains(w.helpFileAct));
    QVERIFY(!help.contains(w.helpWhatsNewAct));
    QVERIFY(!help.contains(w.helpQuickRefAct));
    QVERIFY(help.contains(w.checkUpdatesAct));
    QCOMPARE(help.last(), w.aboutAct);
}

void TestUpdateCheck::helpLocationsOpenAsFilesOrPages()
{
    const QString folder = QCoreApplication::applicationDirPath();
    // A file name that would mean something else if it were read as an address.
    KvMainWindow::openHelpLocation(QStringLiteral("%APP%/odd #1?.pdf"), false);
    // With true, a file that doesn't exist is not opened, so three calls give two addresses. The
    // file above doesn't exist either, but is passed with false and opened.
    KvMainWindow::openHelpLocation(QStringLiteral("%APP%/missing.pdf"), true);
    KvMainWindow::openHelpLocation(QLatin1String("https://www.wendrake.example/tabulon/newsletter"),
                                   false);
    QCOMPARE(catcher.urls.size(), 2);
    QVERIFY(catcher.urls.at(0).isLocalFile());
    // Read as an address, "#" would begin a fragment and "?" a query; the name has to come back
    // whole, with %APP% replaced by the program's folder.
    QCOMPARE(catcher.urls.at(0).toLocalFile(), folder + QStringLiteral("/odd #1?.pdf"));
    QCOMPARE(catcher.urls.at(1), QUrl("https://www.wendrake.example/tabulon/newsletter"));

    TbnTest::StartedWindow started;
    Tabulon3 &w = started.w;
    catcher.urls.clear();
    w.helpReadPDF();
    w.newsletterAct->trigger();
    QCOMPARE(catcher.urls.size(), 2);
    QCOMPARE(catcher.urls.at(0), QUrl::fromLocalFile(folder + QStringLiteral("/tn3_manl.pdf")));
    QCOMPARE(catcher.urls.at(1).scheme(), QStringLiteral("https"));
}

void TestUpdateCheck::webPagesOfHelpAndResources_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("page");
    for (const char *menu : {"Help", "Resources"}) {
        QTest::addRow("%s, newsletter", menu) << menu << "Register for Wendrake Newsletter" << "newsletter.php";
        QTest::addRow("%s, tutorials", menu) << menu << "Register for Email Tutorials" << "emailtutes.php";
    }
}

// The newsletter and tutorial entries of both menus open their pages, by those pages' own
// names, on the makers' web server beside the versions page.
void TestUpdateCheck::webPagesOfHelpAndResources()
{
    QFETCH(QString, menu);
    QFETCH(QString, entry);
    QFETCH(QString, page);
    TbnTest::StartedWindow started;
    Tabulon3 &w = started.w;
    // Both menus must carry the same two entries, so each is searched by the visible text instead
    // of by a known action.
    QMenu *shown = menu == "Help" ? w.helpMenu : w.resourcesMenu;
    QAction *chosen = nullptr;
    for (QAction *action : shown->actions())
        if (action->text() == entry)
            chosen = action;
    QVERIFY(chosen);
    catcher.urls.clear();
    chosen->trigger();
    QCOMPARE(catcher.urls.size(), 1);
    // Resolving a bare page name replaces the last part of the path: against a base ending in
    // /dir/KvVersions.php, newsletter.php gives /dir/newsletter.php on the same server.
    QCOMPARE(catcher.urls.at(0), QUrl(QLatin1String(KvUpdateChecker::DefaultAddress)).resolved(QUrl(page)));
}

void TestUpdateCheck::aboutBox()
{
    KvAboutDialog box;
    QCOMPARE(box.objectName(), QStringLiteral("KvAboutDialog"));
    QCOMPARE(box.windowTitle(), QStringLiteral("Tabulon 3"));
    QCOMPARE(label(&box, "product")->text(), QStringLiteral("Tabulon - V3.007.1"));
    // pixmap() returns a null pointer when the label has none, so that is tested before the
    // picture itself.
    QVERIFY(label(&box, "icon")->pixmap() && !label(&box, "icon")->pixmap()->isNull());
    QVERIFY(label(&box, "copyright")->text().startsWith(QStringLiteral("  ")));
    QVERIFY(label(&box, "label")->openExternalLinks() && label(&box, "email")->openExternalLinks());
    box.show();
    button(&box, "ok")->click();
    QCOMPARE(box.result(), int(QDialog::Accepted));

    // The About command runs the box through the dialog seam.
    TbnTest::StartedWindow started;
    Tabulon3 &w = started.w;
    TbnTest::DialogResponder answers;
    QString title;
    // Answers without running the box. The title is copied here because the dialog may be gone
    // once the command returns.
    answers.setExecHandler([&](QDialog *d) {
        title = d->windowTitle();
        return int(QDialog::Accepted);
    });
    w.aboutAct->trigger();
    QCOMPARE(answers.dialogsRun(), 1);
    QCOMPARE(title, QStringLiteral("Tabulon 3"));
}

// Creates a QApplication, which the windows and dialogs of these tests need.
QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"

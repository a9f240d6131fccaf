#include "kvupdatechecker.h"
#include "kvdialogseam.h"
#include "kvsettings.h"
#include "kvupdateavailabledlg.h"
#include "tbnnumbertext.h"
#include "tbnnumeric.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopedPointer>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

QDate systemToday() { return QDate::currentDate(); }

constexpr int ProgramId = 3;
constexpr int ProgramMajor = 3;
constexpr int ProgramMinor = 7;

// A whole number from a reply field, truncated toward zero; false for text that is no
// number or one outside the int range.
bool wholeNumber(const QString &field, int *value)
{
    const double x = parseNumber(field, true);
    if (!std::isfinite(x) || x == Tbn_MISSING_VALUE)
        return false;
    const double t = std::trunc(x);
    if (t < double(std::numeric_limits<int>::min()) || t > double(std::numeric_limits<int>::max()))
        return false;
    *value = int(t);
    return true;
}

// Dates are kept as ISO text: a stored binary value would not be read back from the
// settings file (its readers turn such values into plain text).
QString dateText(const QDate &date) { return date.toString(Qt::ISODate); }

// "before today" for a stored date and a number of days: a missing or invalid date is
// before every date.
bool dueSince(const QVariant &stored, int days, const QDate &today)
{
    const QDate last = stored.toDate();
    return !last.isValid() || last.addDays(days) < today;
}

} // namespace

const char *const KvUpdateChecker::AddressKey = "VersionsAddress";
const char *const KvUpdateChecker::DefaultAddress =
    "https://www.wendrake.example/tabulon/KvVersions.php";
QDate (*KvUpdateChecker::today)() = systemToday;

KvUpdateChecker::KvUpdateChecker(QObject *parent) : QObject(parent)
{
    network = new QNetworkAccessManager(this);
    connect(network, &QNetworkAccessManager::finished, this, &KvUpdateChecker::replyReceived);
}

void KvUpdateChecker::checkIfDue(bool force)
{
    KvSettings settings;
    settings.beginGroup(QStringLiteral("Updates"));
    if (force) {
        checkNow();
        return;
    }
    if (!settings.value(QStringLiteral("CheckForUpdates"), true).toBool())
        return;
    if (dueSince(settings.value(QStringLiteral("LastCheck")), 7, today()))
        checkNow();
}

void KvUpdateChecker::checkNow()
{
    // One request per start at most.
    if (sent)
        return;
    KvSettings settings;
    settings.beginGroup(QStringLiteral("Updates"));
    const QString address =
        settings.value(QLatin1String(AddressKey), QLatin1String(DefaultAddress)).toString();
    // The date moves on when asking, so a failed request waits a week like any other.
    settings.setValue(QStringLiteral("LastCheck"), dateText(today()));
    settings.sync();
    const QUrl url(address, QUrl::StrictMode);
    if (!isWebAddress(address))
        return;
    sent = true;
    QNetworkRequest request(url);
    // Certificate errors are never ignored; a server that does not answer is given up.
    request.setTransferTimeout(TransferTimeoutMs);
    request.setMaximumRedirectsAllowed(3);
    QNetworkReply *reply = network->get(request);
    // A reply longer than a versions page can be is dropped before it fills the memory.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > MaxReplyBytes)
            reply->abort();
    });
}

bool KvUpdateChecker::isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool KvUpdateChecker::parseVersionLine(const QString &line)
{
    versionLine = KvVersionLine();
    const QStringList fields = line.split(QLatin1Char(';'));
    if (fields.size() < 8 || fields.at(0) != QLatin1String("VER"))
        return false;
    KvVersionLine v;
    if (!wholeNumber(fields.at(1), &v.id) || !wholeNumber(fields.at(3), &v.major)
        || !wholeNumber(fields.at(4), &v.minor))
        return false;
    v.name = fields.at(2);
    v.downloadAddress = fields.at(5).trimmed();
    v.whatsNewAddress = fields.at(6).trimmed();
    // Only web pages are ever opened from a reply: a dialog whose buttons could start a
    // local file or another program is not shown at all.
    if (!isWebAddress(v.downloadAddress) || !isWebAddress(v.whatsNewAddress))
        return false;
    versionLine = v;
    return true;
}

void KvUpdateChecker::replyReceived(QNetworkReply *reply)
{
    if (!reply)
        return;
    reply->deleteLater();
    // Errors, time-outs and over-long replies show nothing.
    if (reply->error() != QNetworkReply::NoError)
        return;
    const QByteArray body = reply->read(MaxReplyBytes + 1);
    if (body.size() > MaxReplyBytes || reply->bytesAvailable() > 0)
        return;
    const QStringList lines = QString::fromUtf8(body).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!parseVersionLine(line) || versionLine.id != ProgramId)
            continue;
        if (versionLine.major == ProgramMajor && versionLine.minor > ProgramMinor) {
            showDialog(false);
            return; // one dialog per reply
        }
        if (versionLine.major > ProgramMajor) {
            KvSettings settings;
            settings.beginGroup(QStringLiteral("Updates"));
            if (!settings.value(QStringLiteral("CheckForUpdates"), true).toBool())
                continue;
            const bool due = dueSince(settings.value(QStringLiteral("LastCheckMajor")), 30, today());
            settings.setValue(QStringLiteral("LastCheckMajor"), dateText(today()));
            settings.sync();
            if (due) {
                showDialog(true);
                return;
            }
        }
    }
}

void KvUpdateChecker::showDialog(bool majorUpgrade)
{
    QScopedPointer<KvUpdateAvailableDlg> dialog(new KvUpdateAvailableDlg);
    dialog->setVersions(versionLine.major, versionLine.minor);
    dialog->downloadAddress = versionLine.downloadAddress;
    dialog->whatsNewAddress = versionLine.whatsNewAddress;
    if (majorUpgrade)
        dialog->setMajorUpgrade(versionLine.major);
    ++dialogsShown;
    KvDialogSeam::exec(dialog.data());
}

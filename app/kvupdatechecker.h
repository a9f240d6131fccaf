#ifndef KVUPDATECHECKER_H
#define KVUPDATECHECKER_H

#include <QDate>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// One line of the makers' versions page: "VER;product;name;major;minor;download;news;..."
struct KvVersionLine
{
    int id = 12; // a line that does not parse never names this program (3)
    QString name;
    int major = 0;
    int minor = 0;
    QString downloadAddress;
    QString whatsNewAddress;
};

// Asks the makers' web server, at most once a week at start-up, which versions exist and
// tells the user about a newer one of this program.
class KvUpdateChecker : public QObject
{
    Q_OBJECT

public:
    explicit KvUpdateChecker(QObject *parent = nullptr);

    // The settings key (group "Updates") that holds the versions page's address.
    static const char *const AddressKey;
    static const char *const DefaultAddress;
    // The largest reply read; a longer one is dropped unread.
    static constexpr qint64 MaxReplyBytes = 64 * 1024;
    // How long a request may take before it is given up.
    static constexpr int TransferTimeoutMs = 30000;
    // Today's date; tests replace it.
    static QDate (*today)();

    void checkIfDue(bool force);
    void checkNow();
    // Fills versionLine from one reply line; true when it is a version line whose
    // numbers and addresses can be used.
    bool parseVersionLine(const QString &line);
    // Whether an address from a reply may be opened: only a well-formed http or https URL.
    static bool isWebAddress(const QString &address);

    KvVersionLine versionLine;
    // The dialogs shown; tests count them.
    int dialogsShown = 0;

public slots:
    void replyReceived(QNetworkReply *reply);

private:
    void showDialog(bool majorUpgrade);

    QNetworkAccessManager *network = nullptr;
    bool sent = false;
};

#endif

/*
 * Opens the help documents and web pages, stores the update preference, starts update checks and
 * shows the about box. The menu slots hand a fixed location to openHelpLocation, which expands it
 * and chooses between browser and local file. Switching the preference only stores it and sets the
 * mark; the check itself runs through checkForUpdates.
 */
#include "kvmainwindow.h"
#include "kvaboutdialog.h"
#include "kvdialogseam.h"
#include "kvsettings.h"
#include "kvupdatechecker.h"
#include "tbnconstants.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QScopedPointer>
#include <QUrl>

QString KvMainWindow::expandHelpLocation(const QString &location)
{
    QString expanded = location;
    // With the program in /opt/app, "%APP%/help.html" becomes "/opt/app/help.html". A location
    // without the marker comes back unchanged.
    expanded.replace(QLatin1String("%APP%"), QCoreApplication::applicationDirPath());
    return expanded;
}

bool KvMainWindow::helpFileExists(const QString &location)
{
    return QFileInfo::exists(expandHelpLocation(location));
}

void KvMainWindow::openHelpLocation(const QString &location, bool mustExist)
{
    const QString expanded = expandHelpLocation(location);
    // Web pages go to the browser; anything else is a local file, made a URL as a path
    // (never parsed as one, so its name cannot turn it into another kind of address).
    if (KvUpdateChecker::isWebAddress(expanded)) {
        QDesktopServices::openUrl(QUrl(expanded, QUrl::StrictMode));
        return;
    }
    // The slots below pass false, so for them a missing file still goes to the desktop service.
    if (mustExist && !QFileInfo(expanded).isFile())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(expanded));
}

void KvMainWindow::helpReadFile() { openHelpLocation(QLatin1String(helpFilePath), false); }
void KvMainWindow::helpReadPDF() { openHelpLocation(QLatin1String(manualFilePath), false); }
void KvMainWindow::helpReadWhatsNew() { openHelpLocation(QLatin1String(whatsNewFilePath), false); }
void KvMainWindow::helpReadQuickRef() { openHelpLocation(QLatin1String(quickReferenceFilePath), false); }
void KvMainWindow::helpRegisterWendrakeNews() { openHelpLocation(QLatin1String(newsletterUrl), false); }
void KvMainWindow::helpRegisterEmailTutes() { openHelpLocation(QLatin1String(emailTutorialsUrl), false); }
void KvMainWindow::helpTeacherSite() { openHelpLocation(QLatin1String(teacherSiteUrl), false); }

void KvMainWindow::helpCheckForUpdates()
{
    KvSettings settings;
    settings.beginGroup(QStringLiteral("Updates"));
    // Inverts the stored value, not the menu mark. Nothing stored counts as off, so the first use
    // turns it on.
    const bool on = !settings.value(QStringLiteral("CheckForUpdates"), false).toBool();
    settings.setValue(QStringLiteral("CheckForUpdates"), on);
    settings.endGroup();
    settings.sync();
    if (checkUpdatesAct)
        checkUpdatesAct->setChecked(on);
}

void KvMainWindow::checkForUpdates(bool force)
{
    if (!updateChecker)
        updateChecker = new KvUpdateChecker(this);
    updateChecker->checkIfDue(force);
}

void KvMainWindow::about()
{
    // The dialog has no parent, so the scoped pointer is what deletes it.
    QScopedPointer<KvAboutDialog> dialog(new KvAboutDialog);
    KvDialogSeam::exec(dialog.data());
}

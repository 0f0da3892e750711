#include "checkForUpdateManager.h"

#include "checkForUpdateDialog.h"
#include "checkForUpdatesService.h"

#include "baseDialogs/messageBox.h"
#include "languageSupport/languageManager.h"
#include "utilsDll/flowGuard.h"
#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/logger.h"
#include "utilsDll/productVersion.h"
#include "utilsDll/settings.h"
#include "utilsDll/sharedConstants.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace {
const QString kGroup = QStringLiteral("CheckForUpdate");
const QString kAutoCheckKey = QStringLiteral("isAutoCheck");
const QString kLastCheckKey = QStringLiteral("lastCheckDate");

void writeLastCheckDate(const QDateTime& when)
{
    ZYX_zox2::CSettings settings;
    settings.beginGroup(kGroup);
    settings.setValue(kLastCheckKey, when);
}

// Only web addresses go to the browser: an answer naming a local file or another program's scheme
// is not followed.
bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
} // namespace

CCheckForUpdateManager::CCheckForUpdateManager(QObject* parent)
    : QObject(parent)
    , m_parentWidget(qobject_cast<QWidget*>(parent))
{
    qRegisterMetaType<SCheckForUpdateData>();
    connect(&m_transport, &CSoapHttpTransport::responseReady, this, &CCheckForUpdateManager::responseSuccess);
    connect(this, &CCheckForUpdateManager::checkForUpdateRequestCompleted, this,
            &CCheckForUpdateManager::onCheckForUpdateRequestCompleted, Qt::DirectConnection);
}

bool CCheckForUpdateManager::isAutoCheck()
{
    ZYX_zox2::CSettings settings;
    settings.beginGroup(kGroup);
    return ZYX_zox2::choiceOf(settings.value(kAutoCheckKey), true);
}

void CCheckForUpdateManager::setAutoCheck(bool autoCheck)
{
    ZYX_zox2::CSettings settings;
    settings.beginGroup(kGroup);
    settings.setValue(kAutoCheckKey, autoCheck);
}

QString CCheckForUpdateManager::requestLocale()
{
    const QString abbreviation = ZYX_zox2::CLanguageManager::instance()->currentLanguageAbbrv();
    if (abbreviation.isEmpty())
        return QStringLiteral("en");
    return abbreviation == QLatin1String("ja") ? QStringLiteral("jp") : abbreviation;
}

QString CCheckForUpdateManager::productName()
{
    return g_appTitle;
}

QString CCheckForUpdateManager::platformName()
{
    return QStringLiteral("Linux");
}

QString CCheckForUpdateManager::productVersion()
{
    return QLatin1String(ZYX_zox2::ProductVersion::kBuildText);
}

void CCheckForUpdateManager::onCheckForUpdate()
{
    checkForUpdate(false);
}

void CCheckForUpdateManager::onForceCheckForUpdate()
{
    checkForUpdate(true);
}

void CCheckForUpdateManager::onCancelCheckForUpdate()
{
    m_transport.abort();
}

void CCheckForUpdateManager::checkForUpdate(bool force)
{
    // An automatic check that comes while a forced one waits for its answer (the one two seconds after
    // the window showed) does not silence that answer.
    m_showResult = force || (m_showResult && m_transport.isPending());
    bool autoCheck = true;
    QDateTime last;
    {
        ZYX_zox2::CSettings settings;
        settings.beginGroup(kGroup);
        autoCheck = ZYX_zox2::choiceOf(settings.value(kAutoCheckKey), true);
        last = settings.value(kLastCheckKey).toDateTime();
    }
    if (force || last.isNull()) {
        last = QDateTime::currentDateTime().addDays(-1);
        writeLastCheckDate(last);
    }
    // Every supported system is recent enough: only the user's choice gates an automatic check.
    if (!force && !autoCheck)
        return;
    if (QDateTime::currentDateTime() < last.addDays(1))
        return;
    sendCheckForUpdateRequest();
}

void CCheckForUpdateManager::sendCheckForUpdateRequest()
{
    CheckForUpdatesService::submit(m_transport,
                                   CheckForUpdatesService::findUpdateWithNotes(requestLocale(), productName(),
                                                                               platformName(), productVersion()));
}

void CCheckForUpdateManager::responseSuccess()
{
    if (m_transport.wasCancelled())
        return;
    const CSoapResponse& response = m_transport.getResponse();
    SCheckForUpdateData data;
    if (response.isFault()) {
        data.errorString = response.faultString();
        ZYX_LOG('D', QStringLiteral("Error: %1").arg(data.errorString));
    } else {
        QString resultName = QStringLiteral("FindUpdateWithNotesResult");
        if (!response.hasValue(resultName)) {
            resultName = QStringLiteral("FindUpdateResult");
            ZYX_ASSERT(response.hasValue(resultName));
        }
        data.result = response.valueText(resultName);
        if (data.result == QLatin1String(CheckForUpdatesService::kResultNoError)) {
            m_showResult = true;
            data.newVersion = response.valueText(QStringLiteral("newVersion"));
            data.downloadURL = response.valueText(QStringLiteral("downloadURL"));
            const QString notes = response.valueText(QStringLiteral("releaseNotesB64"));
            if (!notes.isEmpty())
                data.releaseNotes = QString::fromUtf8(QByteArray::fromBase64(notes.toLatin1()));
        } else {
            ZYX_ASSERT(data.result == QLatin1String(CheckForUpdatesService::kResultNoUpdate));
        }
    }
    emit checkForUpdateRequestCompleted(data);
}

void CCheckForUpdateManager::onCheckForUpdateRequestCompleted(SCheckForUpdateData data)
{
    writeLastCheckDate(QDateTime::currentDateTime());
    if (!m_showResult)
        return;
    emit checkForUpdateStopAnimation();
    // The answer comes whenever the network brings it: in the middle of a flow (an open, a save) it would
    // open inside that flow's wait, over the dialog the user is answering. It waits for the flow's end.
    ZYX_zox2::runWhenNoFlow(this, [this, data] { showAnswer(data); });
}

void CCheckForUpdateManager::showAnswer(const SCheckForUpdateData& data)
{
    // A reply without a usable web address has nothing the user could download.
    const QUrl downloadUrl(data.downloadURL);
    if (!data.newVersion.isEmpty() && !data.downloadURL.isEmpty() && isWebAddress(downloadUrl)) {
        CCheckForUpdateDialog dialog(m_parentWidget, data.releaseNotes, data.newVersion);
        if (dialog.exec() == QDialog::Accepted)
            QDesktopServices::openUrl(downloadUrl);
    } else if (!data.errorString.isEmpty()) {
        // The reason (the network's or the server's words) ends the sentence, whose full stop is the
        // language's own.
        QString reason = data.errorString.trimmed();
        while (reason.endsWith(QLatin1Char('.')) || reason.endsWith(QChar(0x3002)))
            reason.chop(1);
        ZYX_zox2::CMessageBox::critical(m_parentWidget, g_appTitle, ZYX_zox2::plainMessageText(tr("The check for updates failed: %1.").arg(ZYX_zox2::keptWhole(reason))),
                                        QMessageBox::Ok, QMessageBox::NoButton);
    } else {
        ZYX_zox2::CMessageBox::information(m_parentWidget, g_appTitle,
                                           tr("You are using the latest version of %1.").arg(g_appTitle),
                                           QMessageBox::Ok, QMessageBox::NoButton);
    }
}

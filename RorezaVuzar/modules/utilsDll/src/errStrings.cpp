/*
 * Translates the alert texts at construction and keeps them as UTF-8 bytes, so that reporting a
 * failure such as exhausted memory needs no translation at that moment. The Show methods pass one
 * text each to showAlert, which writes it to stderr and then, where a user can answer, opens a
 * message box.
 */
#include "utilsDll/errStrings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QObject>

#include <cstdio>

namespace ZYX_zox2 {

namespace {

const char* const kProductName = "Zyx Orthix 2";

// A message box only where a user can answer it: a running GUI on a real display.
bool canShowMessageBox()
{
    // The cast gives null both before any application object exists and for one without widgets;
    // QMessageBox needs a QApplication in either case.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

CErrStrings::CErrStrings()
{
    Retranslate();
}

CErrStrings::~CErrStrings()
{
    ClearData();
}

void CErrStrings::Retranslate()
{
    // Translations are looked up here and kept, so after a change of language the alerts stay in
    // the old one until this runs again.
    m_title = QObject::tr("Error");
    m_freeSpace = QObject::tr("Zyx Orthix 2 cannot start because there is not enough free space on your system disk.");
    m_outOfMemory = QObject::tr("Zyx Orthix 2 must close because there is not enough memory available.\nPlease close some other programs and try to start Zyx Orthix 2 again.");
    // Both places take the product name, filled in one pass by the two-argument form of arg.
    m_outOfMemoryInHost = QObject::tr("%1 has run out of memory. The application may now become unstable. "
                                      "Please close %2 and Photoshop, quit all other programs running, and try again.")
                              .arg(QLatin1String(kProductName), QLatin1String(kProductName));
    m_unhandledException = QObject::tr("Zyx Orthix 2 must close because of an unhandled exception.");
    m_noExchange = QObject::tr("Zyx Orthix 2 cannot start because it cannot open its connection to Photoshop.");

    ClearData();
    m_preparedTitle = m_title.toUtf8();
    m_preparedFreeSpace = m_freeSpace.toUtf8();
    m_preparedOutOfMemory = m_outOfMemory.toUtf8();
    m_preparedOutOfMemoryInHost = m_outOfMemoryInHost.toUtf8();
    m_preparedUnhandledException = m_unhandledException.toUtf8();
}

// Once the title is cleared, showAlert returns without output until Retranslate fills it again.
void CErrStrings::ClearData()
{
    m_preparedTitle.clear();
    m_preparedFreeSpace.clear();
    m_preparedOutOfMemory.clear();
    m_preparedOutOfMemoryInHost.clear();
    m_preparedUnhandledException.clear();
}

void CErrStrings::ShowSmallFreeSpaceDialog() const
{
    showAlert(m_preparedFreeSpace);
}

void CErrStrings::ShowOutOfMemoryDialog() const
{
    showAlert(m_preparedOutOfMemory);
}

void CErrStrings::ShowOutOfMemoryInPhotoshopDialog() const
{
    showAlert(m_preparedOutOfMemoryInHost);
}

void CErrStrings::ShowUnhandledExceptionDialog() const
{
    showAlert(m_preparedUnhandledException);
}

void CErrStrings::ShowNoExchangeDialog(const QString& reason) const
{
    // The reason is known only at the call, so this message is joined and encoded here, with the
    // reason on a line of its own.
    showAlert((m_noExchange + QLatin1Char('\n') + reason).toUtf8());
}

void CErrStrings::showAlert(const QByteArray& message) const
{
    if (m_preparedTitle.isEmpty() || message.isEmpty())
        return;
    // The standard error stream always gets the alert: it needs no memory and no event loop.
    std::fprintf(stderr, "%s: %s\n", m_preparedTitle.constData(), message.constData());
    // Flushed before the box opens, since the box blocks until it is answered and the text should
    // be out by then.
    std::fflush(stderr);
    if (!m_unattended && canShowMessageBox())
        QMessageBox::critical(nullptr, QString::fromUtf8(m_preparedTitle), QString::fromUtf8(message));
}

} // namespace ZYX_zox2

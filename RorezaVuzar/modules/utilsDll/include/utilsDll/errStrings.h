#pragma once
// Texts of the few fatal error alerts (no free disk space, memory exhausted, unhandled exception, no
// exchange with the image editor). The texts are prepared in advance, so showing one builds no new text:
// the alerts come from last-resort handlers, after memory ran out or after the application object is
// gone. Only the exchange's alert, shown before any work, adds its reason.

#include <QByteArray>
#include <QString>

namespace ZYX_zox2 {

class CErrStrings
{
public:
    CErrStrings();
    ~CErrStrings();
    CErrStrings(const CErrStrings&) = delete;
    CErrStrings& operator=(const CErrStrings&) = delete;

    // Translates the texts again (after a catalogue is installed) and prepares their alert copies.
    void Retranslate();
    // Drops the alert copies; the show methods do nothing until the next Retranslate.
    void ClearData();
    // An unattended run (an automation script) has nobody to answer a box: its alerts go to the error
    // output alone.
    void SetUnattended(bool unattended) { m_unattended = unattended; }

    void ShowSmallFreeSpaceDialog() const;
    void ShowOutOfMemoryDialog() const;
    void ShowOutOfMemoryInPhotoshopDialog() const;
    void ShowUnhandledExceptionDialog() const;
    // `reason`: what kept the plug-in side from opening its end of the exchange, as the log says it.
    void ShowNoExchangeDialog(const QString& reason) const;

    QString title() const { return m_title; }
    QString freeSpaceText() const { return m_freeSpace; }
    QString outOfMemoryText() const { return m_outOfMemory; }
    QString outOfMemoryInHostText() const { return m_outOfMemoryInHost; }
    QString unhandledExceptionText() const { return m_unhandledException; }
    QString noExchangeText() const { return m_noExchange; }
    // The prepared copies (UTF-8), empty when not prepared.
    QByteArray preparedTitle() const { return m_preparedTitle; }
    QByteArray preparedOutOfMemory() const { return m_preparedOutOfMemory; }

private:
    void showAlert(const QByteArray& message) const;

    QString m_title;
    QString m_freeSpace;
    QString m_outOfMemory;
    QString m_outOfMemoryInHost;
    QString m_unhandledException;
    QString m_noExchange;

    QByteArray m_preparedTitle;
    QByteArray m_preparedFreeSpace;
    QByteArray m_preparedOutOfMemory;
    QByteArray m_preparedOutOfMemoryInHost;
    QByteArray m_preparedUnhandledException;
    bool m_unattended = false;
};

} // namespace ZYX_zox2

#pragma once
// The crash sender's window: tells the user that the program crashed, shows the report on request and
// sends it only when the user clicks "Send Report". A sent report is deleted; a declined one too; one
// that could not be sent stays for the next time.

#include <QDialog>
#include <QString>

class CCrashReportUploader;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class CCrashSenderDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CCrashSenderDialog(const QString& reportPath, QWidget* parent = nullptr);

private slots:
    void onSend();
    void onDontSend();
    void onDetailsToggled(bool shown);
    void onUploadFinished(bool ok, const QString& error);

private:
    // Makes the window as high as its texts need at its width, after the status line changed.
    void growToFit();
    QByteArray requestBody() const;

    QString m_reportPath;
    QByteArray m_report;
    CCrashReportUploader* m_uploader;
    QLabel* m_statusLabel;
    QPlainTextEdit* m_commentEdit;
    QPlainTextEdit* m_reportView;
    QPushButton* m_detailsButton;
    QPushButton* m_dontSendButton;
    QPushButton* m_sendButton;
};

/*
 * Shows a crash report and uploads it at the user's click. The constructor reads the file into
 * m_report, builds the widgets and connects them; after that the slots do the work. onSend locks
 * the input and hands requestBody() to the uploader, whose finished signal leads to
 * onUploadFinished. That slot either turns the window into a closing note or unlocks it for
 * another try. The file at m_reportPath is removed after a successful upload or by onDontSend, and
 * kept after a failed one.
 */
#include "crashSenderDialog.h"

#include "crashReportUploader.h"

#include "utilsDll/ownFiles.h"
#include "utilsDll/sharedConstants.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
const int kIconSize = 48;
const int kReportViewHeight = 220;
const int kExplanationWidth = 420;
} // namespace

CCrashSenderDialog::CCrashSenderDialog(const QString& reportPath, QWidget* parent)
    : QDialog(parent)
    , m_reportPath(reportPath)
    , m_uploader(new CCrashReportUploader(this))
{
    setObjectName(QStringLiteral("CrashSenderMainWindow"));
    setWindowTitle(tr("%1 Crash Report").arg(g_appTitle));
    // If the file cannot be opened, m_report stays empty and the window still comes up, with an
    // empty report view.
    QFile file;
    if (ZYX_zox2::openRegularFile(reportPath, file))
        m_report = file.readAll();

    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop);
    auto* heading = new QLabel(tr("%1 quit unexpectedly.").arg(g_appTitle), this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    // A dialog font of 10 points gives a heading of 12.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.2);
    heading->setFont(headingFont);
    auto* explanation = new QLabel(
        tr("A report of the crash has been prepared. Sending it to Zyx Labs helps us find and fix the fault. "
           "The report describes the state of the program when it crashed; it holds none of your pictures. "
           "Nothing is sent unless you click “Send Report”."),
        this);
    explanation->setWordWrap(true);
    auto* commentLabel = new QLabel(tr("What were you doing when the crash happened? (optional)"), this);
    m_commentEdit = new QPlainTextEdit(this);
    m_commentEdit->setObjectName(QStringLiteral("commentEdit"));
    // Tab moves on to the next widget instead of putting a tab character into the comment.
    m_commentEdit->setTabChangesFocus(true);
    m_commentEdit->setMaximumHeight(fontMetrics().lineSpacing() * 5);
    commentLabel->setBuddy(m_commentEdit);
    m_detailsButton = new QPushButton(tr("Show Report"), this);
    m_detailsButton->setObjectName(QStringLiteral("detailsButton"));
    m_detailsButton->setCheckable(true);
    // Push buttons in a dialog are auto-default and would take over the Enter key when focused.
    // With that off here and on m_dontSendButton, m_sendButton stays the default button.
    m_detailsButton->setAutoDefault(false);
    // The decoded text is for display; requestBody() sends the bytes of m_report as they were
    // read.
    m_reportView = new QPlainTextEdit(QString::fromUtf8(m_report), this);
    m_reportView->setObjectName(QStringLiteral("reportView"));
    m_reportView->setReadOnly(true);
    m_reportView->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_reportView->setMinimumHeight(kReportViewHeight);
    m_reportView->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A hidden widget takes no room in the layout, so the window starts small although the view
    // has a minimum height.
    m_reportView->hide();
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setWordWrap(true);
    m_statusLabel->hide();
    m_dontSendButton = new QPushButton(tr("Don’t Send"), this);
    m_dontSendButton->setObjectName(QStringLiteral("dontSendButton"));
    m_dontSendButton->setAutoDefault(false);
    m_sendButton = new QPushButton(tr("Send Report"), this);
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    m_sendButton->setDefault(true);

    auto* text = new QVBoxLayout;
    text->addWidget(heading);
    text->addWidget(explanation);
    text->addSpacing(8);
    text->addWidget(commentLabel);
    text->addWidget(m_commentEdit);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_detailsButton);
    buttons->addStretch(1);
    buttons->addWidget(m_dontSendButton);
    buttons->addWidget(m_sendButton);
    // Constructing it with the dialog as parent makes it the dialog's layout, the one growToFit()
    // measures.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    layout->addLayout(top);
    // The stretch gives spare height to the report view when it is shown.
    layout->addWidget(m_reportView, 1);
    layout->addWidget(m_statusLabel);
    layout->addLayout(buttons);
    // The explanation keeps the window at least this wide; the window's own minimum stays the layout's,
    // so that a heading or label longer in another language widens it instead of being cut.
    explanation->setMinimumWidth(kExplanationWidth);

    connect(m_sendButton, &QPushButton::clicked, this, &CCrashSenderDialog::onSend);
    connect(m_dontSendButton, &QPushButton::clicked, this, &CCrashSenderDialog::onDontSend);
    connect(m_detailsButton, &QPushButton::toggled, this, &CCrashSenderDialog::onDetailsToggled);
    connect(m_uploader, &CCrashReportUploader::finished, this, &CCrashSenderDialog::onUploadFinished);
}

void CCrashSenderDialog::onSend()
{
    m_sendButton->setEnabled(false);
    m_dontSendButton->setEnabled(false);
    // The comment is locked while the upload runs, so the text on screen stays the text that was
    // sent.
    m_commentEdit->setReadOnly(true);
    m_statusLabel->setText(tr("Sending the report…"));
    m_statusLabel->show();
    growToFit();
    // The body is built anew at each click, so a second try after a failure includes changes to
    // the comment.
    m_uploader->send(requestBody());
}

void CCrashSenderDialog::onDontSend()
{
    QFile::remove(m_reportPath);
    reject();
}

void CCrashSenderDialog::onDetailsToggled(bool shown)
{
    m_reportView->setVisible(shown);
    m_detailsButton->setText(shown ? tr("Hide Report") : tr("Show Report"));
    // Fits the window in both directions, so hiding the report shrinks it again; growToFit() would
    // leave it tall.
    adjustSize();
}

void CCrashSenderDialog::onUploadFinished(bool ok, const QString& error)
{
    if (ok) {
        QFile::remove(m_reportPath);
        m_statusLabel->setText(tr("Thank you. The report has been sent."));
        // With the button gone, a report that was sent cannot be sent twice from this window.
        m_sendButton->hide();
        m_dontSendButton->setText(tr("Close"));
        m_dontSendButton->setEnabled(true);
        // The button now means Close. Without the disconnect a click would still run onDontSend()
        // and its reject() besides accept().
        disconnect(m_dontSendButton, &QPushButton::clicked, this, &CCrashSenderDialog::onDontSend);
        connect(m_dontSendButton, &QPushButton::clicked, this, &QDialog::accept);
        growToFit();
        return;
    }
    m_statusLabel->setText(tr("The report could not be sent (%1). It is kept and offered again the next time.")
                               .arg(error));
    growToFit();
    m_sendButton->setEnabled(true);
    m_dontSendButton->setEnabled(true);
    m_commentEdit->setReadOnly(false);
}

// The layout is activated first so that a label just shown or changed is counted. If 410 pixels
// are needed, a window 380 high grows to 410, while one 600 high keeps its size.
void CCrashSenderDialog::growToFit()
{
    // A window's minimum height leaves out what its wrapped labels need at its width: a status line that
    // appears would take its lines from the explanation above it.
    layout()->activate();
    // Wrapped labels make the height depend on the width; the plain size hint serves when no item
    // does so.
    const int needed = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                     : layout()->totalSizeHint().height();
    if (needed > height())
        resize(width(), needed);
}

// A report "A" with the comment "  zoom " gives "A", a line break, "User comment:", a line break,
// "zoom" and a final line break.
QByteArray CCrashSenderDialog::requestBody() const
{
    const QString comment = m_commentEdit->toPlainText().trimmed();
    // A comment of nothing but white space counts as none, and the report goes out unchanged.
    if (comment.isEmpty())
        return m_report;
    return m_report + "\nUser comment:\n" + comment.toUtf8() + '\n';
}

#include "checkForUpdateDialog.h"

#include "utilsDll/GuiUtils.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The notes come from a server: they are shown as plain text (markup in them would load images or
// lay out without bound), with their web addresses made into links.
QString notesAsHtml(const QString& notes)
{
    static const QRegularExpression address(QStringLiteral("\\b(https?://[^\\s<>&]+(?:&amp;[^\\s<>&]+)*)"));
    QString html = notes.toHtmlEscaped();
    html.replace(address, QStringLiteral("<a href=\"\\1\">\\1</a>"));
    return QStringLiteral("<p style=\"white-space: pre-wrap\">") + html + QStringLiteral("</p>");
}

} // namespace

CCheckForUpdateDialog::CCheckForUpdateDialog(QWidget* parent, const QString& releaseNotes, const QString& newVersion)
    : ZYX_zox2::CBaseDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    ui.setupUi(this);
    ui.description->setHtml(notesAsHtml(releaseNotes));
    // The label's text may name the version through a placeholder; the built-in texts have none.
    if (ui.topLabel->text().contains(QLatin1String("%1")))
        ui.topLabel->setText(ui.topLabel->text().arg(newVersion));
    ZYX_zox2::setWidgetFullTransparency(ui.description);
    // Links in the notes come from the server: only web and mail addresses are followed.
    ui.description->setOpenLinks(false);
    ui.description->setOpenExternalLinks(false);
    connect(ui.description, &QTextBrowser::anchorClicked, this, &CCheckForUpdateDialog::openLink);
    connect(ui.pbRemindMeLater, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui.pbUpdate, &QPushButton::clicked, this, &QDialog::accept);
    for (QPushButton* button : {ui.pbRemindMeLater, ui.pbUpdate})
        button->setFixedWidth(QFontMetrics(button->font()).horizontalAdvance(button->text()) + 60);
}

void CCheckForUpdateDialog::showEvent(QShowEvent* event)
{
    ZYX_zox2::CBaseDialog::showEvent(event);
    ui.pbUpdate->setFocus(Qt::OtherFocusReason);
}

void CCheckForUpdateDialog::openLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        QDesktopServices::openUrl(url);
}

#include "checkForUpdateDialog.h"

#include "releaseNotesHtml.h"

#include "utilsDll/GuiUtils.h"
#include "utilsDll/interfaceHelpers.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QUrl>

CCheckForUpdateDialog::CCheckForUpdateDialog(QWidget* parent, const QString& releaseNotes, const QString& newVersion)
    : ZYX_zox2::CBaseDialog(parent, closeButtonOnly())
{
    ui.setupUi(this);
    // The dark look of the other dialogs; links in the notes in the colour the about box gives its own.
    ZYX_zox2::setCustomStyleSheet(this, false, QString());
    ui.description->document()->setDefaultStyleSheet(QStringLiteral("a { color: #88acd5; }"));
    ui.description->setHtml(releaseNotesAsHtml(releaseNotes));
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

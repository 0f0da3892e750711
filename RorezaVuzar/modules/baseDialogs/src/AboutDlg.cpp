#include "baseDialogs/AboutDlg.h"

#include "aboutDlgForm.h"

#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/productVersion.h"
#include "utilsDll/redirectionLinks.h"

#include <QEventLoop>

namespace ZYX_zox2 {

namespace {

// The form's "MavenProLight300" is not on Linux: the light cut of the desktop's sans stands in.
const char* const g_lightFont = "font-family: \"Noto Sans\"; font-weight: 300;";

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : CBaseDialog(parent, closeButtonOnly())
    , m_ui(new Ui_aboutDlg)
{
    m_ui->setupUi(this);
    const QString version = tr("Version") + QLatin1Char(' ') +
                            QLatin1String(ProductVersion::kReleaseText) +
                            QStringLiteral(" / ") + tr("Build") + QLatin1Char(' ') + QString::number(ProductVersion::kBuildNumber) +
                            QStringLiteral(" / ") + tr("64 bit");
    m_ui->label_1->setText(QStringLiteral("Zyx Orthix 2"));
    m_ui->aboutLabel->setText(version);
    m_ui->lbVisitZyxHomePage->setText(m_ui->lbVisitZyxHomePage->text().replace(
        QLatin1String("%1"), CRedirectionLinks::get(CRedirectionLinks::LinkHome, true)));
    // The built-in lens calibrations come from the lensfun database, whose licence asks for its name.
    // The catalogues give this statement as our own rich text, with its link to the patents page. A
    // link's name keeps to one line: no-break spaces and a non-breaking hyphen.
    m_ui->lbVisitZyxPatentsPage->setText(
        m_ui->lbVisitZyxPatentsPage->text().replace(QLatin1String("%1"), QLatin1String("Zyx Orthix"))
        + QStringLiteral("<br>")
        + tr("Lens calibration data: the lensfun database, licensed under %1.")
              .arg(QStringLiteral("<a style=\"color:#747474\" href=\"https://creativecommons.org/licenses/by-sa/3.0/\">"
                                  "CC\u00a0BY\u2011SA\u00a03.0</a>")));
    setWindowTitle(windowTitle().replace(QLatin1String("%1"), QLatin1String("Zyx Orthix 2")));
    setCustomStyleSheet(this, false, QString());
    m_ui->label_3->setStyleSheet(QLatin1String(g_lightFont));
    m_ui->verticalLabel->setStyleSheet(QStringLiteral("background:black; ") + QLatin1String(g_lightFont));
    m_ui->verticalLabel->setLeftMargin(12);
    m_ui->verticalLabel->setTopMargin(2);
}

CAboutDlg::~CAboutDlg()
{
    delete m_ui;
}

void CAboutDlg::myExec()
{
    m_ui->buttonClose->setFocus(Qt::OtherFocusReason);
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    setModal(false);
    show();
    if (!parentWidget()) {
        // Without a window of ours below it, the box comes to the front.
        raise();
        activateWindow();
    }
    loop.exec();
}

void CAboutDlg::updateProductName(const QString& text)
{
    if (text.isEmpty() || !m_ui->label_1)
        return;
    m_ui->label_1->setText(m_ui->label_1->text() + QLatin1Char(' ') + text);
}

} // namespace ZYX_zox2

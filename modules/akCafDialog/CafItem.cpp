#include "CafItem.h"

#include "CProgressBar.h"
#include "cafModulesFolder.h"
#include "cafModulesManager.h"

#include "utilsDll/logger.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpacerItem>

CCafItem::CCafItem(const QString& moduleName, const QString& text, bool extra, QWidget* parent)
    : QWidget(parent)
    , m_radioButton(new QRadioButton(QString(), this))
    , m_nameLabel(new QLabel(this))
    , m_progressBar(new CProgressBar)
    , m_moduleName(moduleName)
    , m_text(text)
{
    // A number keeps its unit on its line ("10-200 mm"): a no-break space joins them on screen.
    static const QRegularExpression numberAndUnit(QStringLiteral("(\\d) (mm)\\b"));
    m_nameLabel->setText(QString(text).replace(numberAndUnit, QStringLiteral("\\1\u00a0\\2")));
    m_nameLabel->installEventFilter(this);
    m_nameLabel->setObjectName(QStringLiteral("cafNameLabel"));
    // Module descriptions come from the downloaded database: shown as they are, never as markup.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setFixedWidth(245);
    m_nameLabel->setWordWrap(true);
    connect(m_radioButton, &QRadioButton::toggled, this, &CCafItem::onButtonToggled);

    auto* progressContainer = new QWidget(this);
    progressContainer->setObjectName(QStringLiteral("cafDownloadProgress"));
    auto* progressLayout = new QHBoxLayout(progressContainer);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    progressLayout->setSpacing(0);
    progressLayout->addWidget(m_progressBar);
    m_progressBar->setFixedWidth(160);
    progressContainer->setFixedHeight(28);

    if (!extra) {
        m_state = moduleState(moduleName);
        m_stateLabel = new QLabel(stateText(), this);
        m_stateLabel->setObjectName(QStringLiteral("cafStateLabel"));
        m_stateLabel->setFixedWidth(160);
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 10, 0);
    layout->setSpacing(0);
    layout->addWidget(m_radioButton);
    layout->addWidget(m_nameLabel);
    layout->addItem(new QSpacerItem(35, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (m_stateLabel)
        layout->addWidget(m_stateLabel);
    layout->addWidget(progressContainer);
    m_progressBar->hide();

    // A description that wraps onto a second line needs the taller row.
    setFixedHeight(m_nameLabel->sizeHint() == m_nameLabel->minimumSizeHint() ? 40 : 60);
}

int CCafItem::moduleState(const QString& moduleName)
{
    CAFModulesManager* manager = CAFModulesManager::instance();
    // Installed by the user or with the program.
    if (installedModuleFileNames().contains(moduleName + QStringLiteral(".caf")))
        return manager->isModuleOutOfDate(moduleName) ? ToBeUpdated : Installed;
    // Not installed under this name: an older version of the module may be.
    return manager->isModuleOutOfDate(moduleName) ? ToBeUpdated : ToBeInstalled;
}

void CCafItem::setChecked(bool checked)
{
    const QSignalBlocker blocker(m_radioButton);
    m_radioButton->setChecked(checked);
}

bool CCafItem::isChecked() const
{
    return m_radioButton->isChecked();
}

void CCafItem::click()
{
    m_radioButton->click();
}

void CCafItem::focusButton()
{
    m_radioButton->setFocus(Qt::OtherFocusReason);
}

QString CCafItem::text() const
{
    return m_text;
}

QString CCafItem::stateText() const
{
    switch (m_state) {
    case Installed:
        return tr("Installed");
    case ToBeInstalled:
        return tr("To be installed");
    case ToBeUpdated:
        return tr("To be updated");
    default:
        ZYX_ASSERT(false);
        return tr("To be installed");
    }
}

void CCafItem::onButtonToggled(bool checked)
{
    if (checked) {
        emit itemSelected(this);
        return;
    }
    // Only the dialog unchecks a row.
    setChecked(true);
}

bool CCafItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nameLabel && event->type() == QEvent::MouseButtonPress)
        m_radioButton->click();
    return false;
}

void CCafItem::onProgressChanged(const QString&, qint64 received, qint64 total)
{
    // The dialog downloads only the checked row's module.
    if (!isChecked())
        return;
    m_progressBar->show();
    m_progressBar->setProgress(received, total);
    if (m_stateLabel)
        m_stateLabel->hide();
    // Repaint during the download, but take no clicks here: they would reach the download manager
    // while it is still inside the call that reports this progress.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CCafItem::hideProgress()
{
    m_progressBar->hide();
    if (m_stateLabel)
        m_stateLabel->show();
}

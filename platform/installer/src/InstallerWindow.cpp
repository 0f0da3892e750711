/*
 * Frames a pane and passes control between it and the installer. The first showing starts the
 * pane, the pane's signal drives Continue, and both buttons end in leave(), where the pane may
 * refuse before paneLeft goes out. The pane must not be null, as the constructor uses it at once.
 */
#include "ZyxInstaller/InstallerWindow.h"

#include "ZyxInstaller/InstallerPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

InstallerWindow::InstallerWindow(InstallerPane* pane, QWidget* parent)
    : QWidget(parent), m_pane(pane), m_title(new QLabel(this)), m_back(new QPushButton(tr("Go Back"), this)),
      m_continue(new QPushButton(tr("Continue"), this))
{
    setObjectName(QStringLiteral("installerWindow"));
    m_title->setObjectName(QStringLiteral("installerPaneTitle"));
    m_back->setObjectName(QStringLiteral("installerBack"));
    m_continue->setObjectName(QStringLiteral("installerContinue"));
    m_continue->setDefault(true);
    QFont font = m_title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    m_title->setFont(font);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_continue);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_pane, 1);
    layout->addLayout(buttons);

    // The signal reports later changes only, so the pane's present state is copied first.
    m_continue->setEnabled(m_pane->nextEnabled());
    connect(m_pane, &InstallerPane::nextEnabledChanged, m_continue, &QPushButton::setEnabled);
    connect(m_continue, &QPushButton::clicked, this, [this] { leave(InstallerDirectionForward); });
    connect(m_back, &QPushButton::clicked, this, [this] { leave(InstallerDirectionBackward); });
}

void InstallerWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window hidden and shown again gets another show event; the pane must not be entered twice.
    if (m_entered)
        return;
    m_entered = true;
    m_title->setText(m_pane->title());
    setWindowTitle(m_pane->title());
    m_pane->didEnterPane(InstallerDirectionForward);
}

void InstallerWindow::leave(int direction)
{
    if (!m_pane->shouldExitPane(static_cast<InstallerDirection>(direction)))
        return;
    // Set before the signal, so slots of paneLeft already see it; going back does not clear it.
    if (direction == InstallerDirectionForward)
        m_leftForward = true;
    emit paneLeft(direction);
}

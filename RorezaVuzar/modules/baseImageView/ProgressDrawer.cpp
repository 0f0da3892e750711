#include "ProgressDrawer.h"

#include "utilsDll/AnimatedLabel.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>

CProgressDrawer::CProgressDrawer(QWidget* parent, QWidget* view)
    : QWidget(parent)
    , m_view(view)
{
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(65);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setObjectName(QStringLiteral("processingWidget"));
    auto* layout = new QHBoxLayout(this);
    m_label = new QLabel(tr("Processing"), this);
    m_label->setObjectName(QStringLiteral("processLabel"));
    layout->addWidget(m_label, 0);
    m_animation = new ZYX_zox2::AnimatedLabel({QStringLiteral(":/icons/processing/processing1.png"),
                                               QStringLiteral(":/icons/processing/processing2.png"),
                                               QStringLiteral(":/icons/processing/processing3.png")},
                                              this);
    m_animation->setObjectName(QStringLiteral("AnimatedLabel"));
    layout->addWidget(m_animation, 0);
    if (sizeHint().width() <= 139)
        setMinimumWidth(140);
    m_showTimer.setInterval(300);
    m_showTimer.setSingleShot(true);
    connect(&m_showTimer, &QTimer::timeout, this, &QWidget::show);
    m_hideTimer.setInterval(200);
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &CProgressDrawer::onHideTimer);
    hide();
    CProgressMessage::instance()->addDrawer(this);
}

CProgressDrawer::~CProgressDrawer()
{
    CProgressMessage::instance()->removeDrawer(this);
}

void CProgressDrawer::moveToCenter()
{
    const QPoint origin = parentWidget() && parentWidget() != m_view ? m_view->mapTo(parentWidget(), QPoint())
                                                                       : QPoint();
    move(origin.x() + (m_view->width() - width()) / 2, origin.y() + 3 * ((m_view->height() - height()) / 4));
    m_view->update();
}

void CProgressDrawer::onStartProgress(bool, bool delayed)
{
    if (!m_processingEnabled)
        return;
    if (delayed) {
        m_hideTimer.stop();
        m_showTimer.start();
        return;
    }
    show();
    QCoreApplication::processEvents();
}

void CProgressDrawer::onStopProgress(bool delayed)
{
    if (!m_processingEnabled)
        return;
    m_showTimer.stop();
    if (delayed) {
        m_hideTimer.start();
        return;
    }
    hide();
    QCoreApplication::processEvents();
}

void CProgressDrawer::setText(const QString& text)
{
    m_label->setText(text);
}

QString CProgressDrawer::text() const
{
    return m_label->text();
}

void CProgressDrawer::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CProgressDrawer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    moveToCenter();
}

void CProgressDrawer::onHideTimer()
{
    hide();
    QCoreApplication::processEvents();
}

CProgressMessage* CProgressMessage::instance()
{
    static CProgressMessage* message = new CProgressMessage;
    return message;
}

CProgressMessage::CProgressMessage()
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &CProgressMessage::onTimerEvent);
}

void CProgressMessage::addDrawer(CProgressDrawer* drawer)
{
    const DrawerInfo info{drawer, drawer->text()};
    if (!m_drawers.contains(info))
        m_drawers.append(info);
}

void CProgressMessage::removeDrawer(CProgressDrawer* drawer)
{
    for (int i = m_drawers.size() - 1; i >= 0; --i)
        if (m_drawers.at(i).drawer == drawer)
            m_drawers.removeAt(i);
}

void CProgressMessage::showMessage(const QString& text, int msec)
{
    if (m_timer.isActive())
        return;
    m_timer.setInterval(msec);
    for (const DrawerInfo& info : qAsConst(m_drawers)) {
        if (!info.drawer->isHidden())
            continue;
        info.drawer->setText(text);
        info.drawer->moveToCenter();
        info.drawer->setProcessingEnabled(false);
        info.drawer->show();
    }
    m_timer.start();
    QCoreApplication::processEvents();
}

void CProgressMessage::onTimerEvent()
{
    for (const DrawerInfo& info : qAsConst(m_drawers)) {
        info.drawer->setText(info.text);
        info.drawer->setProcessingEnabled(true);
        info.drawer->hide();
    }
}

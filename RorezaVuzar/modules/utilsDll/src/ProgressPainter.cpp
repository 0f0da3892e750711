/*
 * Shows a small "busy" panel with a text and an animation over another widget while work is
 * running. Start and stop act at once or through two single-shot timers, which keep short work
 * from making the panel flicker. Each time it is shown, showEvent() places it relative to the
 * centre widget.
 */
#include "utilsDll/ProgressPainter.h"

#include "utilsDll/AnimatedLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>

namespace ZYX_zox2 {

ProgressPainter::ProgressPainter(QWidget* parent, QWidget* centerWidget)
    : ProgressPainter(parent, centerWidget, tr("Processing"), 0)
{
}

ProgressPainter::ProgressPainter(QWidget* parent, QWidget* centerWidget, const QString& defaultText,
                                 int minimumWidth)
    : QWidget(parent)
    , m_centerWidget(centerWidget)
    , m_defaultText(defaultText)
    , m_minimumWidth(minimumWidth)
{
    setObjectName(QStringLiteral("processingWidget"));
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(65);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    m_text = new QLabel(QString(), this);
    m_text->setObjectName(QStringLiteral("processLabel"));
    layout->addWidget(m_text);
    m_animation = new AnimatedLabel({QStringLiteral(":/icons/processing/processing1.png"),
                                     QStringLiteral(":/icons/processing/processing2.png"),
                                     QStringLiteral(":/icons/processing/processing3.png")},
                                    this);
    m_animation->setObjectName(QStringLiteral("AnimatedLabel"));
    layout->addWidget(m_animation);
    // An empty text selects the default one. The call needs m_text to exist already, as setText()
    // writes to it and measures it.
    setText(QString());
    if (m_minimumWidth > 0 && sizeHint().width() < m_minimumWidth)
        setMinimumWidth(m_minimumWidth);
    m_showTimer.setSingleShot(true);
    m_showTimer.setInterval(300);
    connect(&m_showTimer, &QTimer::timeout, this, &QWidget::show);
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(200);
    connect(&m_hideTimer, &QTimer::timeout, this, &ProgressPainter::onHideTimer);
    // An explicitly hidden child stays hidden when its parent is shown, so the panel waits for a
    // start.
    hide();
}

void ProgressPainter::setText(const QString& text)
{
    m_text->setText(text.isEmpty() ? m_defaultText : text);
    // A given minimum width leaves the sizing to the layout. Otherwise the width follows the text:
    // 80 pixels of text give a panel of 180.
    if (m_minimumWidth > 0)
        return;
    setFixedWidth(QWIDGETSIZE_MAX);
    adjustSize();
    setFixedWidth(m_text->fontMetrics().horizontalAdvance(m_text->text()) + 100);
}

QString ProgressPainter::text() const
{
    return m_text->text();
}

void ProgressPainter::onStartProgress(bool, bool delayed)
{
    if (!m_processingEnabled)
        return;
    if (delayed) {
        // A delayed start within the 200 ms of a delayed stop cancels the hiding, so the panel
        // stays up between two jobs that follow closely.
        m_hideTimer.stop();
        m_showTimer.start();
        return;
    }
    show();
    // Painted now, without turning the event loop inside the caller's work.
    repaint();
}

void ProgressPainter::onStopProgress(bool delayed)
{
    if (!m_processingEnabled)
        return;
    // Work that starts delayed and stops after 120 ms never shows the panel, because the 300 ms
    // timer ends here.
    m_showTimer.stop();
    if (delayed) {
        m_hideTimer.start();
        return;
    }
    hideNow();
}

void ProgressPainter::onHideTimer()
{
    hideNow();
}

void ProgressPainter::hideNow()
{
    hide();
    // What it covered is painted again now, without turning the event loop inside the caller's work.
    if (QWidget* parent = parentWidget())
        parent->repaint(geometry());
}

void ProgressPainter::moveToCenter()
{
    if (!m_centerWidget)
        return;
    // A centre widget that is the parent itself starts at the parent's origin.
    const QPoint p = parentWidget() && parentWidget() != m_centerWidget
                         ? m_centerWidget->mapTo(parentWidget(), QPoint(0, 0))
                         : QPoint(0, 0);
    // Centred across, and three quarters down the free height: in a centre widget 465 high, a
    // panel of 65 leaves 400 and sits at 300.
    move(p.x() + (m_centerWidget->width() - width()) / 2, p.y() + ((m_centerWidget->height() - height()) / 4) * 3);
    m_centerWidget->update();
}

// A QWidget subclass gets its style sheet background and border only if it draws PE_Widget itself.
void ProgressPainter::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void ProgressPainter::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    moveToCenter();
}

} // namespace ZYX_zox2

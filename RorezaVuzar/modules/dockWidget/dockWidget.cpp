/*
 * Keeps a palette dock's height, window mask and pin button in step with whether it is docked or
 * floating. The pin button's click only toggles setFloating; the topLevelChanged signal that
 * follows leads to onTopLevelChanged, which does the rest. Masks are drawn late: state changes and
 * resizes go through restartMask, and a timer shared by both calls doSetWindowMask. loadState and
 * saveState build their settings keys from the object name, so it must be set before either is
 * called.
 */
#include "dockWidget.h"

#include "IMainWindowInterface.h"

#include "utilsDll/interfaceHelpers.h"
#include "utilsDll/logger.h"
#include "utilsDll/settings.h"

#include <QBitmap>
#include <QDesktopWidget>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOption>
#include <QToolButton>

namespace {

// The dock's object name is appended with no separator: a dock named "tools" uses
// "app_floatingtools" and "app_postools".
const QString floatingKeyPrefix = QStringLiteral("app_floating");
const QString positionKeyPrefix = QStringLiteral("app_pos");
const QString pinStyleTemplate = QStringLiteral(
    "QToolButton#float_button{background: url(:icons/pin/%1.png);}"
    "QToolButton#float_button:hover{background: url(:icons/pin/%1-hover.png);}"
    "QToolButton#float_button:disabled{background: url(:icons/pin/%1-disabled.png);}"
    "QToolButton#float_button:pressed{background: url(:icons/pin/%1-active.png);}");
// The title bar's height, added to the content's.
const int titleHeight = 23;
// How much of a floating palette stays on the screens.
const int keepOnScreen = 69;

// The last value given to enableSizeAdjusting, for every dock of the process.
bool s_sizeAdjusting = false;

} // namespace

CDockWidget::CDockWidget(QWidget* parent, Qt::WindowFlags)
    : QDockWidget(parent, Qt::FramelessWindowHint)
{
    connect(this, &QDockWidget::topLevelChanged, this, &CDockWidget::onTopLevelChanged);
    // Single shot with 200 ms: as each resize starts the wait again, a burst of them ends in one
    // new mask.
    m_maskTimer.setSingleShot(true);
    m_maskTimer.setInterval(200);
    connect(&m_maskTimer, &QTimer::timeout, this, &CDockWidget::doSetWindowMask);
    // onTopLevelChanged and resizeEvent use m_title without a null check, so it has to exist from
    // here on.
    m_title = new CDockTitle(this);
    setTitleBarWidget(m_title);
    installEventFilter(this);
}

// Reads the state back and applies it through setFloating, so the title bar and height follow by
// way of topLevelChanged.
void CDockWidget::loadState()
{
    ZYX_zox2::CSettings settings;
    if (!ZYX_zox2::choiceOf(settings.value(floatingKeyPrefix + objectName()), false)) {
        setFloating(false);
        return;
    }
    const QPoint point = settings.value(positionKeyPrefix + objectName(), QPoint(0, 0)).toPoint();
    QScreen* screen = QGuiApplication::screenAt(point);
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // Room for the title bar must be left below the point: with a bottom edge at 1079, y 1055
    // leaves 24 and floats, 1056 leaves 23 and docks. Without a screen the rectangle is empty and
    // contains nothing.
    if (available.contains(point) && available.bottom() - point.y() >= 24) {
        // Floating comes before the move: the saved point is in screen coordinates, which fit a
        // window but not a dock laid out inside its parent.
        setFloating(true);
        ZYX_LOG('D', QStringLiteral("Move floating dock widget to: %1, %2").arg(point.x()).arg(point.y()));
        move(point);
        return;
    }
    setFloating(false);
}

void CDockWidget::saveState()
{
    ZYX_zox2::CSettings settings;
    settings.setValue(floatingKeyPrefix + objectName(), isFloating());
    // A docked palette's pos() is relative to its parent, so it is not stored; the last floating
    // place stays in the settings.
    if (isFloating())
        settings.setValue(positionKeyPrefix + objectName(), pos());
}

void CDockWidget::enableSizeAdjusting(bool enable)
{
    // A call with false gets past this test and clears the shared flag, after which the next call
    // with true takes effect.
    if (s_sizeAdjusting && enable)
        return;
    m_sizeAdjustingEnabled = enable;
    s_sizeAdjusting = enable;
}

QToolButton* CDockWidget::addTitleButton(const QSize& size, const QString& toolTip, const QString& objectName)
{
    return m_title ? m_title->addButton(size, toolTip, objectName, Qt::NoFocus) : nullptr;
}

void CDockWidget::onWidgetHeightChanged(int height)
{
    // The caller gives the content's height alone: 300 is kept as 323.
    m_contentHeight = height + titleHeight;
    adjustDockHeight();
}

// Gives the dock a fixed height by making minimum and maximum equal. The cap holds only while
// docked: content of 500 with 405 available becomes 400, yet the same palette floats at its full
// 500.
void CDockWidget::adjustDockHeight()
{
    int height = m_contentHeight;
    if (m_sizeAdjustingEnabled && !isFloating()) {
        const int limit = m_adjustSizeWidget ? m_adjustSizeWidget->availableDockHeight() - 5 : 20;
        height = qMin(height, limit);
    }
    setMinimumHeight(height);
    setMaximumHeight(minimumHeight());
}

// Runs after the floating state has changed, so adjustDockHeight already sees the new one.
// m_maskEnabled must be set before the timer started here fires, since doSetWindowMask goes by it.
void CDockWidget::onTopLevelChanged(bool topLevel)
{
    adjustDockHeight();
    m_maskEnabled = topLevel;
    if (topLevel) {
        m_title->setFloatButtonToolTip(tr("Pin palette") + QStringLiteral("  "));
        m_title->setPinState(false);
    } else {
        m_title->setFloatButtonToolTip(tr("Unpin palette") + QStringLiteral("  "));
        m_title->setPinState(true);
    }
    restartMask();
}

void CDockWidget::restartMask()
{
    // The old mask goes at once, as it was cut for the former size and would hide parts of a
    // larger dock during the wait.
    clearMask();
    m_maskTimer.stop();
    m_maskTimer.start();
}

void CDockWidget::doSetWindowMask()
{
    if (!m_maskEnabled) {
        clearMask();
        return;
    }
    // The method ends by showing the dock, so it expects one that is visible to begin with.
    ZYX_ASSERT(isVisible());
    setVisible(false);
    const int w = width();
    const int h = height();
    // In a bitmap mask white leaves a pixel out and black takes it in.
    QBitmap bitmap(w, h);
    {
        QPainter painter(&bitmap);
        painter.setBrush(QBrush(Qt::white));
        painter.setPen(Qt::white);
        painter.fillRect(QRect(0, 0, w, h), Qt::white);
        painter.setBrush(QBrush(Qt::black));
        painter.drawRoundedRect(QRectF(0, 0, w - 5, h - 10), 3, 3, Qt::AbsoluteSize);
        painter.setPen(Qt::black);
        // This rectangle starts at y 3, below the 3-pixel corners of the rounded one, so the top
        // corners stay round.
        painter.drawRect(QRect(1, 3, w - 7, h - 6));
    }
    setMask(bitmap);
    setVisible(true);
}

bool CDockWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::CursorChange) {
        const Qt::CursorShape shape = cursor().shape();
        // Setting the arrow raises another CursorChange, which stops here because the arrow is
        // neither of the two shapes.
        if (shape == Qt::SizeHorCursor || shape == Qt::SizeVerCursor)
            setCursor(Qt::ArrowCursor);
    }
    return false;
}

// Lets a move stand or takes it back by moving to the old position. That move brings a nested
// moveEvent, which m_inMoveEvent lets through unjudged; otherwise an old position outside the
// limits could send the two calls back and forth.
void CDockWidget::moveEvent(QMoveEvent* event)
{
    if (m_inMoveEvent) {
        QWidget::moveEvent(event);
        return;
    }
    m_inMoveEvent = true;
    QRect united;
    for (QScreen* screen : QGuiApplication::screens())
        united = united.united(screen->availableGeometry());
    // The limits are for the top left corner. With one 1920x1080 screen and a width of 320, x may
    // run from -251 to 1850 and y from 0 to 1010, so a strip stays reachable at the left, right
    // and bottom, and the title bar cannot slip above the top. With the main window in full screen
    // the corner must lie on the screens' area itself.
    QRect allowed = united;
    if (!m_adjustSizeWidget || !m_adjustSizeWidget->isFullScreen()) {
        allowed.setCoords(united.left() + keepOnScreen - width(), united.top(), united.right() - keepOnScreen,
                          united.bottom() - keepOnScreen);
    }
    // Only a floating palette can leave the screens: a docked one moves with its window.
    if (!isFloating() || allowed.contains(event->pos())) {
        QWidget::moveEvent(event);
    } else {
        event->ignore();
        move(event->oldPos());
    }
    m_inMoveEvent = false;
}

void CDockWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    restartMask();
    m_title->setTitle(windowTitle());
}

CDockTitle::CDockTitle(CDockWidget* dock)
    : QWidget(dock)
    , m_dock(dock)
{
    setObjectName(QStringLiteral("dockTitleWidget"));
    // The height must match titleHeight and the two size hints, or the dock's computed height no
    // longer fits title plus content.
    setFixedSize(320, 23);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 13, 4);
    m_titleLabel = new QLabel(this);
    layout->addWidget(m_titleLabel, 0);
    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    // Has to be set before the first addButton, which returns null without it.
    m_buttonsLayout = buttons;
    m_floatToolTip = tr("Unpin palette") + QStringLiteral("  ");
    m_floatButton = addButton(QSize(11, 13), m_floatToolTip, QStringLiteral("float_button"), Qt::NoFocus);
    setPinState(true);
    connect(m_floatButton, &QToolButton::clicked, this, &CDockTitle::onFloatButton);
}

void CDockTitle::setTitle(const QString& title)
{
    m_titleLabel->setText(title);
}

void CDockTitle::setFloatButtonToolTip(const QString& toolTip)
{
    // The tip is kept without the key, so that a later key change rebuilds it from the plain words
    // and does not add a second key.
    m_floatToolTip = toolTip;
    // The tip's two trailing blanks stay after the key, as they stood after the words.
    m_floatButton->setToolTip(m_floatKey.isEmpty()
                                  ? toolTip
                                  : ZYX_zox2::toolTipWithShortcut(toolTip.trimmed(), m_floatKey) + QStringLiteral("  "));
}

void CDockTitle::setFloatButtonKey(const QKeySequence& key)
{
    m_floatKey = key;
    setFloatButtonToolTip(m_floatToolTip);
}

void CDockTitle::setPinState(bool pin)
{
    m_floatButton->setStyleSheet(pinStyleTemplate.arg(pin ? QStringLiteral("pin") : QStringLiteral("unpined")));
}

QToolButton* CDockTitle::addButton(const QSize& size, const QString& toolTip, const QString& objectName,
                                   Qt::FocusPolicy policy)
{
    if (!m_buttonsLayout)
        return nullptr;
    auto* button = new QToolButton(this);
    button->setFixedSize(size);
    button->setFocusPolicy(policy);
    button->setToolTip(toolTip);
    button->setObjectName(objectName);
    // The constructor adds the pin button first, so inserting at the front keeps it rightmost.
    m_buttonsLayout->insertWidget(0, button);
    return button;
}

void CDockTitle::onFloatButton()
{
    // Nothing else is updated here: tool tip, pin image and mask follow from topLevelChanged.
    m_dock->setFloating(!m_dock->isFloating());
}

void CDockTitle::paintEvent(QPaintEvent*)
{
    // Lets style-sheet backgrounds apply to the title bar.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

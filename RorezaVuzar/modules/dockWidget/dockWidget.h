#pragma once
// The palette dock of the main window: a frameless dock with a title bar of its own (title, extra
// buttons and a pin button that floats or docks the palette). It remembers whether it floats and where,
// fits its height to its content and to the room the main window leaves, keeps a floating palette on
// the screens, never shows the frame's resize cursors, and gives a floating palette rounded corners.

#include <QDockWidget>
#include <QKeySequence>
#include <QTimer>

class CDockTitle;
class IMainWindowInterface;
class QHBoxLayout;
class QLabel;
class QToolButton;

class CDockWidget : public QDockWidget
{
    Q_OBJECT

public:
    explicit CDockWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // The floating state and place from the settings; a place off the screens docks the palette.
    void loadState();
    void saveState();
    // Caps the height by the room the main window leaves. Once any dock has it on, later calls with
    // true change nothing.
    void enableSizeAdjusting(bool enable);
    void setAdjustSizeWidget(IMainWindowInterface* widget) { m_adjustSizeWidget = widget; }
    // A button in the title bar, left of those added before; null without a title bar.
    QToolButton* addTitleButton(const QSize& size, const QString& toolTip, const QString& objectName);
    CDockTitle* title() const { return m_title; }

public slots:
    void onWidgetHeightChanged(int height);
    void adjustDockHeight();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onTopLevelChanged(bool topLevel);
    void doSetWindowMask();

private:
    void restartMask();

    QTimer m_maskTimer;
    bool m_sizeAdjustingEnabled = false;
    IMainWindowInterface* m_adjustSizeWidget = nullptr;
    bool m_maskEnabled = false;
    int m_contentHeight = 0;
    CDockTitle* m_title = nullptr;
    bool m_inMoveEvent = false;
};

class CDockTitle : public QWidget
{
    Q_OBJECT

public:
    explicit CDockTitle(CDockWidget* dock);

    QSize sizeHint() const override { return QSize(320, 23); }
    QSize minimumSizeHint() const override { return QSize(320, 23); }

    void setTitle(const QString& title);
    // The tip names the key that does what the pin's click does, once one is given.
    void setFloatButtonToolTip(const QString& toolTip);
    void setFloatButtonKey(const QKeySequence& key);
    // The pin images of a docked palette (true) or of a floating one.
    void setPinState(bool pin);
    QToolButton* addButton(const QSize& size, const QString& toolTip, const QString& objectName,
                           Qt::FocusPolicy policy);
    QToolButton* floatButton() const { return m_floatButton; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void onFloatButton();

private:
    CDockWidget* m_dock;
    QLabel* m_titleLabel = nullptr;
    QToolButton* m_floatButton = nullptr;
    QHBoxLayout* m_buttonsLayout = nullptr;
    QString m_floatToolTip;
    QKeySequence m_floatKey;
};

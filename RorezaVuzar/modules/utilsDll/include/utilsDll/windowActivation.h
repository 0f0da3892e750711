#pragma once
// Tidying up when the application loses the user's attention, and bringing a window forward.

class QObject;
class QWidget;

// While it lives, the application going inactive or any of its windows being minimised closes the
// open combo-box lists and menus and hides the snapshot container window.
class TopLevelWindowDeactivator
{
public:
    TopLevelWindowDeactivator();
    ~TopLevelWindowDeactivator();
    TopLevelWindowDeactivator(const TopLevelWindowDeactivator&) = delete;
    TopLevelWindowDeactivator& operator=(const TopLevelWindowDeactivator&) = delete;

    static void deactivateAllTopLevelWidgets();

private:
    QObject* m_observer;
};

class WindowActivator
{
public:
    static bool isAppActive();
    // Shows the widget, then makes it the active, raised window; a null widget changes nothing.
    static void activate(QWidget* widget);
    // Enables or disables the top-level entries of every main window's menu bar.
    static void enableMenuBar(bool enable);
};

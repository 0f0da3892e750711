#pragma once
// A page the installer shows between its own sections. The installer calls didEnterPane when the
// page comes up and shouldExitPane before it leaves; the page enables or disables the installer's
// Continue button through setNextEnabled.
#include <QWidget>

enum InstallerDirection { InstallerDirectionForward = 0, InstallerDirectionBackward = 1, InstallerDirectionUndefined = 2 };

class InstallerPane : public QWidget
{
    Q_OBJECT
public:
    explicit InstallerPane(QWidget* parent = nullptr);

    virtual QString title() const = 0;
    virtual void didEnterPane(InstallerDirection direction);
    // The installer's own answer: a pane may always be left.
    virtual bool shouldExitPane(InstallerDirection direction);

    bool nextEnabled() const { return m_nextEnabled; }
    void setNextEnabled(bool enabled);

signals:
    void nextEnabledChanged(bool enabled);

private:
    bool m_nextEnabled = true;
};

// A pane library exports this function (unmangled) to hand its principal pane to the installer.
extern "C" {
typedef InstallerPane* (*InstallerPaneFactory)(QWidget* parent);
}
#define ZYX_INSTALLER_PANE_FACTORY "createInstallerPane"

#pragma once
// The base of the program's dialogs: on its first show a dialog registers itself with the automation
// script runner under its object name and, 100 ms later, tells the runner it has appeared, so that a
// running script can fill it in and close it.

#include <QDialog>

namespace ZYX_zox2 {

class CBaseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CBaseDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // A title bar with a close button alone. The close button is named: a window that names none of the
    // title bar's buttons leaves the X11 window manager free to offer every one, minimise and maximise too.
    static Qt::WindowFlags closeButtonOnly()
    {
        return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }

    Q_INVOKABLE QString getObjectName() const { return objectName(); }

public slots:
    void sendNotification();

protected:
    void showEvent(QShowEvent* event) override;
    // A dialog answering false is registered but never announced to the runner.
    virtual bool canUseInAATSignalService() const { return true; }

private:
    bool m_firstShow = true;
};

} // namespace ZYX_zox2

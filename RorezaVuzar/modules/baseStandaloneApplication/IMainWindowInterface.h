#pragma once
// The main window as the preview views see it.

#include <QList>
#include <QMainWindow>

class IViewInterface;

class IMainWindowInterface : public QMainWindow
{
public:
    explicit IMainWindowInterface(QWidget* parent = nullptr) : QMainWindow(parent) {}
    ~IMainWindowInterface() override {}

    // Enables or disables quitting: the Exit command and the window's close button.
    virtual void setClosingEnabled(bool enabled) = 0;
    // The preview views in the order single view, result view, initial view.
    virtual QList<IViewInterface*> previewViews() = 0;
    virtual bool isHandToolActive() = 0;
};

#pragma once
// The main window as the preview views and the palette docks see it.

#include <QList>
#include <QMainWindow>

class IViewInterface;

class IMainWindowInterface : public QMainWindow
{
public:
    explicit IMainWindowInterface(QWidget* parent = nullptr) : QMainWindow(parent) {}
    ~IMainWindowInterface() override {}

    // The height the settings dock may take: the window's height less the view tool bar, the docked
    // loupe and the menu bar (the bottom tool bar in the plug-in modes).
    virtual int availableDockHeight() = 0;
    // Enables or disables quitting: the Exit command and the window's close button.
    virtual void setClosingEnabled(bool enabled) = 0;
    // True unless the crop tool is the current correction.
    virtual bool isNotInCropCorrection() = 0;
    // The preview views in the order single view, result view, initial view.
    virtual QList<IViewInterface*> previewViews() = 0;
    virtual bool isHandToolActive() = 0;
};

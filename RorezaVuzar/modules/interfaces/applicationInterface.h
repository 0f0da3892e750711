#pragma once
// What every module may ask of the application object (reached through qApp).

#include <QApplication>
#include <QByteArray>
#include <QDateTime>
#include <QString>

class IProcessEngine;
namespace ZYX_zox2 {
class PhotoshopDataStructure;
}

class IApplicationInterface : public QApplication
{
public:
    enum EApplicationMode {
        eStandaloneMode = 1,
        ePhotoshopMode = 2,
        eLightroomMode = 3,
        eApertureMode = 4,
        eUndefinedMode = 5,
    };

    using QApplication::QApplication;

    virtual EApplicationMode applicationMode() const = 0;
    virtual IProcessEngine* processEngine() = 0;
    virtual QWidget* mainWindow() const = 0;
    virtual QByteArray saveApplicationState() = 0;
    virtual void restoreApplicationState(const QByteArray& state) = 0;
    virtual QString hostApplicationName() const = 0;
    virtual ZYX_zox2::PhotoshopDataStructure* pluginDataStructure() = 0;
    virtual QDateTime startDateTime() const = 0;
    virtual bool isStartedWithFiles() const = 0;
    virtual QString previousCrashFlagState() const = 0;
    // True from the start of the application object's end: the program then hands out no engine.
    virtual bool isEnding() const = 0;
};

// The one way to reach the process engine; null without an application object and while it ends.
inline IProcessEngine* getProcessEngine()
{
    auto* application = dynamic_cast<IApplicationInterface*>(QCoreApplication::instance());
    return application && !application->isEnding() ? application->processEngine() : nullptr;
}

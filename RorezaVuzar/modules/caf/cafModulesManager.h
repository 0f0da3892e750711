#pragma once
// The calibration-module manager. Until the module database exists it holds no modules.

#include "SerializableLockImpl.h"

class IProcessEngine;
namespace Zyx {
class CalibrationModule;
}

// Its state (the calibration module chosen for the image) takes part in undo and in the application
// state; it registers itself with the undo controller when it is created.
class CAFModulesManager : public SerializableLockImpl
{
public:
    // Creates the manager and sets up the module database; false when the database cannot be set up.
    static bool initialize();
    static CAFModulesManager* instance();
    // Unloads the module database; called once at shut-down. Returns true.
    static bool release();

    void setProcessEngine(IProcessEngine* engine) { m_processEngine = engine; }
    IProcessEngine* processEngine() const { return m_processEngine; }
    // Forgets the current image and the loaded calibration module.
    void reset();
    // The calibration module loaded for the opened image; none until modules can be loaded.
    Zyx::CalibrationModule* calibrationModule() const { return m_calibrationModule; }

    void deserialize(const QByteArray& state, bool processImage, const QString& text) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override { return first == second; }
    QString id() override { return QStringLiteral("CAFModulesManager_ID"); }

private:
    CAFModulesManager();

    IProcessEngine* m_processEngine = nullptr;
    Zyx::CalibrationModule* m_calibrationModule = nullptr;
};

#pragma once
// The calibration-module manager. Until the module database exists it holds no modules: nothing
// matches an image, nothing is loaded, and the module dialog has nothing to offer. The operations the
// palettes use are virtual so that another manager (the database-backed one, or a test's) can take
// the place of this one as the process-wide instance.

#include "SerializableLockImpl.h"

#include <QObject>
#include <QStringList>

class IProcessEngine;
namespace Zyx {
class CalibrationModule;
}

// What the palette shows of a calibration module.
struct CalibrationModuleInfo
{
    QString camera; // the camera body's brand and name joined by a blank
    QString lens;
};

// Its state (the calibration module chosen for the image) takes part in undo and in the application
// state; it registers itself with the undo controller when it is created.
class CAFModulesManager : public QObject, public SerializableLockImpl
{
    Q_OBJECT
    Q_INTERFACES(ISerializableInterface SerializableLockImpl)
public:
    // Creates the manager and sets up the module database; false when the database cannot be set up.
    static bool initialize();
    static CAFModulesManager* instance();
    // Unloads the module database; called once at shut-down. Returns true.
    static bool release();

    void setProcessEngine(IProcessEngine* engine) { m_processEngine = engine; }
    IProcessEngine* processEngine() const { return m_processEngine; }
    // Forgets the current image and the loaded calibration module.
    virtual void reset();
    // The calibration module loaded for the opened image, or null.
    virtual Zyx::CalibrationModule* calibrationModule() const { return m_calibrationModule; }
    virtual CalibrationModuleInfo calibrationModuleInfo(Zyx::CalibrationModule* module) const;
    // The file base name of the module loaded on the user's choice; empty when none.
    virtual QString arbitraryModuleName() const { return QString(); }
    // True when modules match the open image and the engine supports it.
    virtual bool isCalibrationModuleAvailable() const { return false; }
    virtual QStringList matchingModuleIds() const { return QStringList(); }
    // True when the open image's EXIF data come from the camera, not from our own software. Without
    // modules to match, no original file is ever needed.
    virtual bool hasOriginalExif() const { return true; }
    // True at once with original EXIF data; otherwise asks for the original file (none here: false).
    virtual bool requestOriginalImageExif() { return hasOriginalExif(); }
    virtual void discardExternalExif() {}
    // Runs the module dialog for the matching modules and loads the chosen one; the dialog's result,
    // 0 when cancelled, without an image or without modules to choose from.
    Q_INVOKABLE virtual int showCalibrationModulesDialog() { return 0; }
    virtual void unloadCalibrationModule();
    // Deletes the module file (name + ".caf" in the modules folder); true on success.
    virtual bool removeModuleFile(const QString& name);
    // The description of a module for the selection dialog; empty without the module database.
    QString moduleDescription(const QString&) const { return QString(); }
    // True when the installed module of this number must be updated; never without the database.
    bool isModuleOutOfDate(const QString&) const { return false; }
    // Remembers for the current image that the message about no usable module was shown.
    virtual void setNoModuleMessageShown() { m_noModuleMessageShown = true; }
    bool isNoModuleMessageShown() const { return m_noModuleMessageShown; }

    void deserialize(const QByteArray& state, bool processImage, const QString& text) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override { return first == second; }
    QString id() override { return QStringLiteral("CAFModulesManager_ID"); }

signals:
    // A module chosen by the user (in the dialog, or again from a restored state) has been loaded.
    void arbitraryAvailableCalibrationModuleLoaded(bool loaded);

protected:
    CAFModulesManager();
    // Makes the given manager the process-wide instance (it is kept until exit).
    static void setInstance(CAFModulesManager* manager);
    void setCalibrationModule(Zyx::CalibrationModule* module) { m_calibrationModule = module; }

private:
    IProcessEngine* m_processEngine = nullptr;
    Zyx::CalibrationModule* m_calibrationModule = nullptr;
    bool m_noModuleMessageShown = false;
};

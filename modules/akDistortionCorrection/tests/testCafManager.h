/*
 * Replaces the manager the palettes ask with one that answers from public fields. A test installs
 * it, sets the fields, drives the palette and then reads the recorded calls in order. The dialog
 * and unload calls also change the loaded state, so later queries agree with them.
 */
#pragma once
// A calibration-module manager whose answers the test sets: matching modules, original EXIF data, the
// module dialog's outcome; it records the calls the palettes make.

#include "cafModulesManager.h"

#include <ZyxCorrectionEngine/CalibrationModule.h>

#include <QStringList>

class CTestCafManager : public CAFModulesManager
{
public:
    static CTestCafManager* install()
    {
        auto* manager = new CTestCafManager;
        setInstance(manager);
        return manager;
    }

    // Hands out the same member object each time, or null while nothing is loaded.
    Zyx::CalibrationModule* calibrationModule() const override { return loaded ? &m_module : nullptr; }
    CalibrationModuleInfo calibrationModuleInfo(Zyx::CalibrationModule* module) const override
    {
        return module ? CalibrationModuleInfo{QStringLiteral("Zyx Sample Camera 24"), QStringLiteral("Wide 14mm f/2.8")}
                      : CalibrationModuleInfo();
    }
    // Needs both flags: with loaded alone the name stays empty, which is how a test presents a
    // module the user did not pick.
    QString arbitraryModuleName() const override { return loaded && chosenByUser ? QStringLiteral("C15515a_000") : QString(); }
    bool isCalibrationModuleAvailable() const override { return available; }
    QStringList matchingModuleIds() const override { return ids; }
    bool hasOriginalExif() const override { return originalExif; }
    QString noMatchReason() const override { return reason; }
    bool requestOriginalImageExif() override
    {
        calls << "request original";
        return originalExif;
    }
    void discardExternalExif() override { calls << "discard exif"; }
    // Returns 0 and changes nothing when the test has it cancelled, though the call is still
    // recorded.
    int showCalibrationModulesDialog() override
    {
        calls << "dialog";
        if (!dialogAccepts)
            return 0;
        // Both flags are set before the signal, so a directly connected slot that queries the
        // manager already finds the module.
        loaded = true;
        chosenByUser = true;
        emit arbitraryAvailableCalibrationModuleLoaded(true);
        return 1;
    }
    void unloadCalibrationModule() override
    {
        calls << "unload";
        loaded = false;
    }
    bool isModuleFileRemovable(const QString&) const override { return true; }
    // Records the name and reports success; no file is touched and the error text is left unset.
    bool removeModuleFile(const QString& name, QString*) override
    {
        calls << "remove " + name;
        return true;
    }

    // Clears just the message flag before the base class's reset; the test's other answers
    // survive.
    void reset() override
    {
        noModuleMessageShown = false;
        CAFModulesManager::reset();
    }
    void setNoModuleMessageShown() override { noModuleMessageShown = true; }
    bool isNoModuleMessageShown() const override { return noModuleMessageShown; }

    // Restores the fields' initial values, with originalExif the one flag that goes back to true.
    // It emits no signal.
    void resetAnswers()
    {
        loaded = chosenByUser = available = dialogAccepts = noModuleMessageShown = false;
        originalExif = true;
        ids.clear();
        calls.clear();
        reason.clear();
    }

    bool loaded = false;
    bool chosenByUser = false;
    bool available = false;
    bool originalExif = true;
    bool dialogAccepts = false;
    bool noModuleMessageShown = false;
    QStringList ids;
    QStringList calls;
    QString reason; // why no module matches, as the image's EXIF text makes it

private:
    // Mutable because the const query above returns a non-const pointer to it.
    mutable Zyx::CalibrationModule m_module{"C15515a_000.caf"};
};

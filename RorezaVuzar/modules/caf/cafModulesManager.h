#pragma once
// The calibration-module manager. Until the module database exists it holds no modules.

class IProcessEngine;

class CAFModulesManager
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

private:
    CAFModulesManager() = default;

    IProcessEngine* m_processEngine = nullptr;
};

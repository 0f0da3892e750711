#pragma once
// The application class the program instantiates: adds the process engine, created on first use.

#include "baseApplication.h"

class CApplication : public CBaseApplication
{
    Q_OBJECT

public:
    CApplication(int& argc, char** argv);
    ~CApplication() override;

    IProcessEngine* processEngine() override;
    QByteArray saveApplicationState() override;
    void restoreApplicationState(const QByteArray& state) override;
    AppInitCode initLRwithMultipleSelection(const QStringList& files) override;
    AppInitCode initLRwithPresetSelection(const QString& session) override;
    AppInitCode initLRinBatchMode(const QStringList& files, const QString& session) override;
    void onPluginImageLoaded(ZyxImagePtr) override {}
    QWidget* createMainWindow() override;
    void handleParameters(const StringsMap& parameters) override;

    // On with "--mkcrm true" or when the settings hold "crashForceRegisterKey" = "true".
    bool isMakeCrashEnabled() const;

    Q_INVOKABLE int singleLaunchCountBeforeStatisticWillUpdate() const { return m_singleLaunchCount; }

signals:
    void appStateWasRestored();

private:
    AppInitCode refuseMultipleImages();

    IProcessEngine* m_processEngine = nullptr;
    int m_singleLaunchCount = 0;
    bool m_makeCrash = false;
};

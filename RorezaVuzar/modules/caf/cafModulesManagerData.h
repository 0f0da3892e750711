#pragma once
// The calibration-module manager's private data, shared by the units that make up the manager.

#include "applicationInterface.h"
#include "cafDatabaseCheck.h"
#include "cafModulesManager.h"
#include "calibrationModuleLoader.h"

#include <ZyxFramework/CalibrationDatabase.h>

struct CAFModulesManager::Data
{
    Zyx::CAFList cafList{std::string()};
    Zyx::CalibrationModuleDatabase moduleDatabase;
    CalibrationModuleLoader loader;
    Zyx::CalibrationModule* loadedModule = nullptr; // owned
    bool moduleAvailable = false;
    bool imageOpened = false;
    ZyxImagePtr image;
    CCafDatabaseCheck databaseCheck; // the daily check and the download of a newer database
    QStringList matchingIdsCache;
    bool noModuleMessageShown = false;
    QString arbitraryName;

    ~Data();
};

// The application's launch mode; the undefined mode (with an assertion) without an application object
// or before the start has fixed it.
IApplicationInterface::EApplicationMode cafApplicationMode();

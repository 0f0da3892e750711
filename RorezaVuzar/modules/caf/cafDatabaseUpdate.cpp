// The daily check for a newer module database and its replacement. Until the check is built the
// installed database stays as it is.
#include "cafModulesManager.h"

void CAFModulesManager::checkDatabaseVersion() {}

void CAFModulesManager::onCheckNewCafDbVersionFinished() {}

void CAFModulesManager::replaceDatabase() {}

void CAFModulesManager::onDownloadManagerFinished(const QString&) {}

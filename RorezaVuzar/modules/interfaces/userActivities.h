#pragma once
// The user activities that panels, palettes, tool panes and the main window report to the module host
// with a module id and an argument. Compared exactly, letter case included.

#include <QString>

static const QString g_userActivityModuleActivate = QStringLiteral("ModuleActivate");
static const QString g_userActivityModuleDeactivate = QStringLiteral("ModuleDeactivate");
static const QString g_userActivityModuleReset = QStringLiteral("ModuleReset");
static const QString g_userActivitySpecificCorrectionActivated = QStringLiteral("SpecificCorrectionActivated");
static const QString g_userActivityCorrectionApplyed = QStringLiteral("CorrectionApplyed");
static const QString g_userActivityCorrectionReset = QStringLiteral("CorrectionReset");
static const QString g_userActivityAdditionalControlTouched = QStringLiteral("AdditionalControlTouched");
// Global activities, sent with the module id g_emptyCorrectionId.
static const QString g_userActivityResetAndCloseAllTools = QStringLiteral("resetAndCloseAllTools");
static const QString g_userActivityResetAll = QStringLiteral("resetAll");

#pragma once
// Names shared by the application, the shared library and the plug-in side. Every unit that includes
// this header gets its own copies; code compares by value, never by address.

#include <QString>
#include <string>

static const QString g_appTitle = QStringLiteral("Zyx Orthix 2");
static const QString g_appStorageDir = QStringLiteral("Zyx Orthix 2");

// Launch-mode names, also recorded as the last launch mode.
static const QString g_standaloneMode = QStringLiteral("Standalone");
static const QString g_lrMode = QStringLiteral("LR");
static const QString g_photoshopMode = QStringLiteral("PS");
static const QString g_apertureMode = QStringLiteral("AP");

static const QString g_appFlag = QStringLiteral("appCrashFlag");
static const QString g_sceneBackgroundColor = QStringLiteral("sceneBackgroundColor");
static const QString g_showSampleImageAtStartup = QStringLiteral("showSampleImageAtStartup");

// Crash-flag keys of the launch modes and their values.
static const QString g_standaloneCrashFlag = QStringLiteral("appStandaloneCrashFlag");
static const QString g_pSCrashFlag = QStringLiteral("appPSCrashFlag");
static const QString g_lRCrashFlag = QStringLiteral("appLRCrashFlag");
static const QString g_aPCrashFlag = QStringLiteral("appAPCrashFlag");
static const QString g_appStarted = QStringLiteral("started");
static const QString g_appCrashed = QStringLiteral("crashed");
static const QString g_appFinished = QStringLiteral("finished");
static const QString g_printCrashFlag = QStringLiteral("printCrashFlag");
static const QString g_printCrashWatcherStarted = QStringLiteral("printCrashWatcherStarted");
static const QString g_printCrashWatcherFinished = QStringLiteral("printCrashWatcherFinished");

// Preference keys.
static const QString g_gridOverlayCompositionMode = QStringLiteral("gridOverlay.compositionMode");
static const QString g_gridOverlayColor = QStringLiteral("gridOverlay.color");
static const QString g_gridOverlaySize = QStringLiteral("gridOverlay.size");
static const QString g_naturalIntensity = QStringLiteral("natural.intensity");
static const QString g_showImageSize = QStringLiteral("showImageSize");
static const QString g_ImageSizeUnits = QStringLiteral("imageSizeUnits");
// Widget property that orders keyboard focus among the settings widgets.
static const QString g_settingsFocusNumber = QStringLiteral("settingsFocusNumber");

// Marker of an empty value in the preset format.
static const std::string g_presetNilMarker = "zyx.preset.v6.value.nil";

namespace {
const QString g_emptyString;
// Image file extensions, lower case with the leading dot; users compare without regard to case.
const QString g_tiffExt1 = QStringLiteral(".tiff");
const QString g_tiffExt2 = QStringLiteral(".tif");
const QString g_jpegExt1 = QStringLiteral(".jpeg");
const QString g_jpegExt2 = QStringLiteral(".jpg");
} // namespace

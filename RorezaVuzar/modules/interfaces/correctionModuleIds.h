#pragma once
// Identifiers and numbers of the correction modules. The id names a module everywhere (host lookups,
// state-machine definition, serialized maps); the number orders the modules wherever they are listed.

#include <QString>

static const QString g_keystoningCorrectionId = QStringLiteral("Keystoning");
static const QString g_horizonCorrectionId = QStringLiteral("Horizon");
static const QString g_cropCorrectionId = QStringLiteral("Crop");
static const QString g_anamorphosisCorrectionId = QStringLiteral("Anamorphosis");
static const QString g_distortionCorrectionId = QStringLiteral("Distortion");
// No module at all: no current correction, and the module id of the global activities.
static const QString g_emptyCorrectionId = QStringLiteral("Empty_Correction_ID");

// Module numbers (2 is not used).
enum CorrectionModuleNumber {
    DistortionModuleNumber = 0,
    AnamorphosisModuleNumber = 1,
    KeystoningModuleNumber = 3,
    HorizonModuleNumber = 4,
    CropModuleNumber = 5
};

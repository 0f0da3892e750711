#pragma once
// Identifiers of the correction modules.

#include <QString>

static const QString g_keystoningCorrectionId = QStringLiteral("Keystoning");
static const QString g_horizonCorrectionId = QStringLiteral("Horizon");
static const QString g_cropCorrectionId = QStringLiteral("Crop");
static const QString g_anamorphosisCorrectionId = QStringLiteral("Anamorphosis");
static const QString g_distortionCorrectionId = QStringLiteral("Distortion");
static const QString g_emptyCorrectionId = QStringLiteral("Empty_Correction_ID");

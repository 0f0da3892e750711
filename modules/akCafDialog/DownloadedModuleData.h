#pragma once
// A downloaded calibration module as the usage analytics describe it.

#include <QString>

struct DownloadedModuleData
{
    enum DownloadingMethod { Unknown = 0, AutoDownload = 1, WithAmbiguity = 2, Upgrade = 3 };

    QString cafId;
    QString bodyMaker;
    QString bodyModel;
    QString lens;
    DownloadingMethod method = Unknown;

    // "Unknown", "Auto download", "With ambiguity", "Upgrade"; empty for any other value.
    static QString methodToString(DownloadingMethod method);
};

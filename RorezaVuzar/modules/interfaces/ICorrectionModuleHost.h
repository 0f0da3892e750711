#pragma once
// The module host as the preview views see it: which correction is current.

#include <QString>
#include <QtPlugin>

class ICorrectionModuleHost
{
public:
    virtual ~ICorrectionModuleHost() {}
    // The id of the current correction, or "Empty_Correction_ID" when there is none.
    virtual QString currentCorrectionId() = 0;
};

#define ICorrectionModuleHost_iid "cbc8c33a-0813-4753-aaf5-785f378087fc"
Q_DECLARE_INTERFACE(ICorrectionModuleHost, ICorrectionModuleHost_iid)

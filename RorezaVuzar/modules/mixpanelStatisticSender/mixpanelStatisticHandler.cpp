#include "mixpanelStatisticHandler.h"

#include "utilsDll/logger.h"

MixpanelStatisticHandler::MixpanelStatisticHandler(QObject* parent)
    : QObject(parent)
{
}

void MixpanelStatisticHandler::sendSessionStartedStatistics()
{
    ZYX_LOG('D', QStringLiteral("Analytics: Session Started"));
}

void MixpanelStatisticHandler::sendImageSavedStatistics(const QString& path)
{
    ZYX_LOG('D', QStringLiteral("Analytics: Image saved ") + path);
}

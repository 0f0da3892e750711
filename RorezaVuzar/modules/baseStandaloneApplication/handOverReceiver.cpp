#include "handOverReceiver.h"

CHandOverReceiver::CHandOverReceiver(const Supported& supported)
    : m_supported(supported)
{
}

bool CHandOverReceiver::HandOverFiles(const QStringList& files)
{
    for (const QString& file : files) {
        if (m_supported(file)) {
            emit imageHandedOver(file);
            return true;
        }
    }
    return false;
}

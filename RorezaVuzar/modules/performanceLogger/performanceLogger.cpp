#include "performanceLogger.h"

namespace ZYX_zox2 {

boost::shared_ptr<CPerformanceLogger> CPerformanceLogger::instance()
{
    static const boost::shared_ptr<CPerformanceLogger> logger(new CPerformanceLogger);
    return logger;
}

void CPerformanceLogger::onProcessingStarted()
{
}

void CPerformanceLogger::onProcessingFiniched()
{
}

} // namespace ZYX_zox2

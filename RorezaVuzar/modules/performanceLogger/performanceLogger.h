#pragma once
// Times user actions for the performance report. Recording is still to come.

#include <QObject>

#include <boost/shared_ptr.hpp>

namespace ZYX_zox2 {

class CPerformanceLogger : public QObject
{
    Q_OBJECT

public:
    static boost::shared_ptr<CPerformanceLogger> instance();

public slots:
    void onProcessingStarted();
    void onProcessingFiniched();

private:
    CPerformanceLogger() = default;
};

} // namespace ZYX_zox2

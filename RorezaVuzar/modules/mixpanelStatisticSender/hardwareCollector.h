#pragma once
// The process-wide hardware inventory: collected once, on the thread that first calls start(), and
// read by copy afterwards. It is never refreshed during the process.

#include "hardwareInfo.h"
#include "CEutils.h" // SingleThreadSingleton

#include <QObject>
#include <QThread>

#include <memory>

class HardwareCollector : public QObject, public SingleThreadSingleton<HardwareCollector>
{
    Q_OBJECT
    friend class SingleThreadSingleton<HardwareCollector>;

public:
    ~HardwareCollector() override;

    // Collects the inventory on the calling thread unless that has happened.
    void start();
    bool isFinished() const;
    // A default record before collection.
    ComputerData computerData() const;

    // Tests give the collector another source before the first start().
    void setHardwareInfo(std::shared_ptr<IHardwareInfo> info);

    static ComputerData collectComputerData(IHardwareInfo& info);

signals:
    void finished();

public slots:
    // Adopts the record of a worker; nothing in the application starts one.
    void onFinished();

private:
    HardwareCollector();

    // A worker thread that carries its result.
    class Worker : public QThread
    {
    public:
        ComputerData result;
    };

    struct Data
    {
        Data();
        std::shared_ptr<IHardwareInfo> hardwareInfo;
        bool ready = false;
        bool running = false;
        ComputerData computerData;
        Worker* worker = nullptr;
    };
    Data m_data;
};

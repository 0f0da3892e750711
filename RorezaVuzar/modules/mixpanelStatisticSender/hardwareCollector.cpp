/*
 * Takes the hardware inventory from an IHardwareInfo source and keeps the resulting record in
 * m_data. start() does the work on the calling thread, while onFinished() adopts a worker's
 * record; both set ready and then emit finished(). Once ready, start() and setHardwareInfo() do
 * nothing.
 */
#include "hardwareCollector.h"

#include "linuxHardwareInfo.h"

HardwareCollector::Data::Data()
    : hardwareInfo(std::make_shared<CLinuxHardwareInfo>())
{
}

HardwareCollector::HardwareCollector() = default;

HardwareCollector::~HardwareCollector()
{
    // Destroying a QThread that is still running aborts the program, so the wait comes first.
    if (m_data.worker) {
        m_data.worker->wait();
        delete m_data.worker;
    }
}

void HardwareCollector::setHardwareInfo(std::shared_ptr<IHardwareInfo> info)
{
    if (!m_data.ready && !m_data.running && info)
        m_data.hardwareInfo = std::move(info);
}

ComputerData HardwareCollector::collectComputerData(IHardwareInfo& info)
{
    // Has to come first: a source such as CLinuxHardwareInfo answers some of the calls below from
    // the profiles loaded here.
    info.loadSystemProfile();
    ComputerData data;
    data.platform = info.platform();
    data.osVersion = info.osVersion();
    data.architecture = info.architecture();
    data.language = info.language();
    data.cpuModel = info.cpuModel();
    data.cpuSpeed = info.cpuSpeed();
    data.cpuCount = info.cpuCount();
    data.memorySize = info.memorySize();
    data.swapSize = info.swapSize();
    data.openCLAvailable = info.isOpenCLAvailable();
    data.gpus = info.gpuList();
    data.displays = info.displayList();
    return data;
}

void HardwareCollector::start()
{
    if (m_data.ready || m_data.running)
        return;
    m_data.computerData = collectComputerData(*m_data.hardwareInfo);
    // Set before the signal, so a slot that calls isFinished() or start() already sees the
    // finished state.
    m_data.ready = true;
    emit finished();
}

bool HardwareCollector::isFinished() const
{
    return m_data.ready;
}

ComputerData HardwareCollector::computerData() const
{
    return m_data.computerData;
}

void HardwareCollector::onFinished()
{
    if (!m_data.worker)
        return;
    m_data.computerData = m_data.worker->result;
    m_data.ready = true;
    m_data.running = false;
    m_data.worker->wait();
    delete m_data.worker;
    m_data.worker = nullptr;
    emit finished();
}

#include "utilsDll/pluginDataStructure.h"

#include "utilsDll/logger.h"

namespace ZYX_zox2 {

namespace {
const QString kExitCode = QStringLiteral("exitCode");
const QString kShowUI = QStringLiteral("showUI");
const QString kPluginData = QStringLiteral("pPluginData");
const QString kHostAppName = QStringLiteral("HostAppName");
} // namespace

PhotoshopDataStructure::PhotoshopDataStructure(const QString& fileName)
    : m_fileName(fileName)
{
}

PhotoshopDataStructure::~PhotoshopDataStructure() = default;

void PhotoshopDataStructure::setExitCode(int code)
{
    m_map.insert(kExitCode, code);
}

int PhotoshopDataStructure::exitCode() const
{
    ZYX_ASSERT_X_RETURN_VALUE(m_map.contains(kExitCode), -1);
    return m_map.value(kExitCode).toInt();
}

void PhotoshopDataStructure::setShowUI(bool show)
{
    m_map.insert(kShowUI, show);
}

bool PhotoshopDataStructure::showUI() const
{
    ZYX_ASSERT_X_RETURN_VALUE(m_map.contains(kShowUI), false);
    return m_map.value(kShowUI).toBool();
}

void PhotoshopDataStructure::setPluginData(const QByteArray& data)
{
    m_map.insert(kPluginData, data);
}

QByteArray PhotoshopDataStructure::pluginData() const
{
    return m_map.value(kPluginData).toByteArray();
}

void PhotoshopDataStructure::setHostAppName(const QString& name)
{
    m_map.insert(kHostAppName, name);
}

QString PhotoshopDataStructure::hostAppName() const
{
    ZYX_ASSERT_X_RETURN_VALUE(m_map.contains(kHostAppName), QString());
    return m_map.value(kHostAppName).toString();
}

PluginDataStructure::PluginDataStructure(const QString& fileName)
    : PhotoshopDataStructure(fileName)
{
}

PluginDataStructure::~PluginDataStructure() = default;

bool PluginDataStructure::serializeMap()
{
    return false;
}

bool PluginDataStructure::deserializeMap()
{
    return false;
}

} // namespace ZYX_zox2

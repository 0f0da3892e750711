#pragma once
// The exchange record between the image editor's plug-in side and the application: a key/value map.
// The map and pixel files of the exchange are still to come; in every launch mode the record
// carries the exit code that the application's run returns.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

namespace ZYX_zox2 {

class PhotoshopDataStructure
{
public:
    PhotoshopDataStructure() = default;
    explicit PhotoshopDataStructure(const QString& fileName);
    virtual ~PhotoshopDataStructure();

    void setExitCode(int code);
    // -1 (with an assertion line) when no exit code was set.
    int exitCode() const;
    void setShowUI(bool show);
    // False (with an assertion line) when not set.
    bool showUI() const;
    void setPluginData(const QByteArray& data);
    QByteArray pluginData() const;
    void setHostAppName(const QString& name);
    QString hostAppName() const;

    QString fileName() const { return m_fileName; }

    virtual bool serializeMap() = 0;
    virtual bool deserializeMap() = 0;

protected:
    QMap<QString, QVariant> m_map;
    QString m_fileName;
};

// The application's side of the record.
class PluginDataStructure : public PhotoshopDataStructure
{
public:
    PluginDataStructure() = default;
    explicit PluginDataStructure(const QString& fileName);
    ~PluginDataStructure() override;

    bool serializeMap() override;
    bool deserializeMap() override;
};

} // namespace ZYX_zox2

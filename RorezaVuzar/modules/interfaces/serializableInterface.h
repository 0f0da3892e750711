#pragma once
// State capture as bytes for undo, snapshots and window state, found on objects through the Qt
// interface identifier.

#include <QByteArray>
#include <QObject>
#include <QString>

class ISerializableInterface
{
public:
    virtual QByteArray serialize() = 0;
    virtual void deserialize(const QByteArray& state, bool processImage, const QString& reason) = 0;
    virtual bool isEqual(const QByteArray& first, const QByteArray& second) = 0;
    // The key under which the undo controller and the window state keep the object's state.
    virtual QString id() = 0;

protected:
    // Objects are never deleted through this interface.
    ~ISerializableInterface() = default;
};

#define ISerializableInterface_iid "104F2567-D45C-4219-8719-C5A207397CDC"
Q_DECLARE_INTERFACE(ISerializableInterface, ISerializableInterface_iid)

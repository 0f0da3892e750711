#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>

// State capture for undo, snapshots and the window state: an object hands its complete state out as
// bytes and takes it back. Nobody but the object reads the bytes. Objects are never deleted through
// this interface, so it has no virtual destructor.
class ISerializableInterface
{
public:
    virtual QByteArray serialize() = 0;
    // `processImage`: the image has to be processed again after the change; `text`: the undo step's text.
    virtual void deserialize(const QByteArray& state, bool processImage, const QString& text) = 0;
    virtual bool isEqual(const QByteArray& first, const QByteArray& second) = 0;
    // The object's key in every state map.
    virtual QString id() = 0;
};

#define ISerializableInterface_iid "104F2567-D45C-4219-8719-C5A207397CDC"
Q_DECLARE_INTERFACE(ISerializableInterface, ISerializableInterface_iid)

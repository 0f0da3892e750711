#pragma once
// State capture of widgets: each widget saves its own small state, and SerializableUiImpl gathers
// the states of a whole widget tree into one byte array keyed by each widget's id.

#include "SerializableLockImpl.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class QWidget;

class ISerializableUiInterface : public SerializableLockImpl
{
public:
    // The state of this one widget, not of its children, in a format of the widget's own.
    virtual QByteArray serializeUiState() const = 0;
    virtual void deserializeUiState(const QByteArray& state) = 0;
    // Whether the tree walk of an enclosing widget includes this widget.
    virtual bool isSerializable() = 0;
    // The widget that carries the interface: the root of the walk.
    virtual QWidget* widget() = 0;

protected:
    ~ISerializableUiInterface() = default;
};

#define ISerializableUiInterface_iid "CACFA073-CC06-41BD-A594-F56B26D0B697"
Q_DECLARE_INTERFACE(ISerializableUiInterface, ISerializableUiInterface_iid)

// Mix-in of serializable widgets, inherited after the Qt widget class. The widget class provides
// serializeUiState, deserializeUiState and widget.
class SerializableUiImpl : public ISerializableUiInterface
{
public:
    QByteArray serialize() override;
    void deserialize(const QByteArray& state, bool processImage, const QString& reason) override;
    bool isEqual(const QByteArray& first, const QByteArray& second) override;
    // The "GUID" property of the widget, or else the address of this interface as a number.
    QString id() override;
    // False only where the widget's "Serializable" property says so.
    bool isSerializable() override;

protected:
    ~SerializableUiImpl() = default;
};

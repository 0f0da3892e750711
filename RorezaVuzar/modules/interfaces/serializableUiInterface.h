#pragma once
// A widget that saves and restores its own small state (not that of its children).

#include "SerializableLockImpl.h"

class QWidget;

class ISerializableUiInterface : public SerializableLockImpl
{
public:
    // The state of this one widget, in a format of the widget's own.
    virtual QByteArray serializeUiState() = 0;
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

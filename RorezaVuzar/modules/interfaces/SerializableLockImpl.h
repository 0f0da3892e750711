#pragma once
// Base of serializable objects that are not widgets: while locked, their capture gives a null state
// and a restore does nothing.

#include "serializableInterface.h"

class SerializableLockImpl : public ISerializableInterface
{
public:
    void lock() { m_locked = true; }
    void unlock() { m_locked = false; }
    bool isLocked() const { return m_locked; }

    QByteArray serialize() override { return m_locked ? QByteArray() : doSerialize(); }
    // The way into doDeserialize that honours the lock.
    virtual void restore(const QByteArray& state, const QString& text)
    {
        if (!m_locked)
            doDeserialize(state, text);
    }

protected:
    ~SerializableLockImpl() = default;
    virtual QByteArray doSerialize() { return QByteArray(); }
    virtual void doDeserialize(const QByteArray&, const QString&) {}

private:
    bool m_locked = false;
};

Q_DECLARE_INTERFACE(SerializableLockImpl, "SerializableLockImpl")

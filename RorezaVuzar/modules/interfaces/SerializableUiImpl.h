#pragma once
// The mix-in of every serializable widget: it captures a whole widget tree in one byte array, a map
// from each serializable widget's id to that widget's own state. A widget class inherits its Qt widget
// class first and this second, and names both interfaces in Q_INTERFACES so that a cast of a QObject
// by the interface identifier finds the mix-in. The lock flag has no effect here.

#include "serializableUiInterface.h"

#include "utilsDll/logger.h"

#include <QDataStream>
#include <QMap>
#include <QVariant>
#include <QWidget>

class SerializableUiImpl : public ISerializableUiInterface
{
public:
    QByteArray serialize() override
    {
        QMap<QString, QVariant> states;
        for (ISerializableUiInterface* part : serializableDescendants())
            insertState(states, part);
        // The object itself always has its entry, and it wins over a descendant with the same key.
        insertState(states, this);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_8);
        out << states;
        return bytes;
    }

    void deserialize(const QByteArray& state, bool, const QString&) override
    {
        // A state that cannot be read gives an empty or partial map: only what was read is restored.
        QMap<QString, QVariant> states;
        QDataStream in(state);
        in.setVersion(QDataStream::Qt_4_8);
        in >> states;
        for (ISerializableUiInterface* part : serializableDescendants()) {
            const auto found = states.constFind(part->id());
            if (found != states.constEnd())
                part->deserializeUiState(found->toByteArray());
        }
        const auto own = states.constFind(id());
        if (own != states.constEnd())
            deserializeUiState(own->toByteArray());
    }

    bool isEqual(const QByteArray& first, const QByteArray& second) override { return first == second; }

    // The "GUID" property when it is set; otherwise the address of this object, valid for its life only.
    QString id() override
    {
        if (const QWidget* self = widget()) {
            const QVariant guid = self->property("GUID");
            if (guid.isValid())
                return guid.toString();
        }
        return QString::number(quint64(quintptr(static_cast<ISerializableInterface*>(this))));
    }

    bool isSerializable() override
    {
        if (const QWidget* self = widget()) {
            const QVariant serializable = self->property("Serializable");
            if (serializable.isValid())
                return serializable.toBool();
        }
        return true;
    }

protected:
    ~SerializableUiImpl() = default;

private:
    // Every descendant widget, depth first, a parent before its children, hidden and disabled ones too.
    static void collect(const QObject* parent, QList<ISerializableUiInterface*>& parts)
    {
        for (QObject* child : parent->children()) {
            if (!child->isWidgetType())
                continue;
            ISerializableUiInterface* part = qobject_cast<ISerializableUiInterface*>(child);
            if (part && part->isSerializable())
                parts.append(part);
            collect(child, parts);
        }
    }

    QList<ISerializableUiInterface*> serializableDescendants()
    {
        QList<ISerializableUiInterface*> parts;
        if (const QWidget* root = widget())
            collect(root, parts);
        return parts;
    }

    static void insertState(QMap<QString, QVariant>& states, ISerializableUiInterface* part)
    {
        const QString key = part->id();
        // Two widgets with one key: the later one in walk order wins, and both get its bytes back.
        ZYX_ASSERT_X(!states.contains(key));
        states.insert(key, part->serializeUiState());
    }
};

Q_DECLARE_INTERFACE(SerializableUiImpl, "SerializableUiImpl")

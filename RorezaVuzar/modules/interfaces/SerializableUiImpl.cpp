/*
 * Packs the states of a widget tree into one byte array and puts them back. Capture walks the
 * descendants of widget(), files each state under its widget's id and adds the object itself last.
 * Restore walks the live tree again and looks up each id, so a state reaches its widget only if
 * the id is unchanged.
 */
#include "serializableUiInterface.h"

#include <utilsDll/logger.h>

#include <QDataStream>
#include <QList>
#include <QMap>
#include <QVariant>
#include <QWidget>

namespace {

// Every descendant widget, depth first, a parent before its children; the root is left out.
void collectDescendants(QWidget* parent, QList<QWidget*>& out)
{
    for (QObject* child : parent->children()) {
        if (QWidget* w = qobject_cast<QWidget*>(child)) {
            out.append(w);
            collectDescendants(w, out);
        }
    }
}

QList<ISerializableUiInterface*> serializableDescendants(QWidget* root)
{
    QList<ISerializableUiInterface*> result;
    if (!root)
        return result;
    QList<QWidget*> widgets;
    collectDescendants(root, widgets);
    for (QWidget* w : widgets) {
        ISerializableUiInterface* ui = qobject_cast<ISerializableUiInterface*>(w);
        // Filtering after the walk keeps the serializable children of a widget that is itself left
        // out.
        if (ui && ui->isSerializable())
            result.append(ui);
    }
    return result;
}

void putState(QMap<QString, QVariant>& map, ISerializableUiInterface* ui)
{
    const QString key = ui->id();
    ZYX_ASSERT_X(!map.contains(key));
    // On a repeated key the later state replaces the earlier one.
    map[key] = ui->serializeUiState();
}

} // namespace

QByteArray SerializableUiImpl::serialize()
{
    ZYX_TRACE();
    QMap<QString, QVariant> map;
    for (ISerializableUiInterface* ui : serializableDescendants(widget()))
        putState(map, ui);
    putState(map, this);

    // The stored form lists the entries from the greatest key down, as states written earlier do.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Must match the version set in deserialize, since the encoding of QVariant depends on it.
    out.setVersion(QDataStream::Qt_4_8);
    out << quint32(map.size());
    // Steps down before reading because constEnd() lies past the last entry: keys a, b, c go out
    // as c, b, a.
    for (auto it = map.constEnd(); it != map.constBegin();) {
        --it;
        out << it.key() << it.value();
    }
    return bytes;
}

void SerializableUiImpl::deserialize(const QByteArray& state, bool, const QString&)
{
    ZYX_TRACE();
    QMap<QString, QVariant> map;
    QDataStream in(state);
    in.setVersion(QDataStream::Qt_4_8);
    in >> map;
    for (ISerializableUiInterface* ui : serializableDescendants(widget())) {
        // A widget whose id is not in the state stays as it is.
        const auto it = map.constFind(ui->id());
        if (it != map.constEnd())
            ui->deserializeUiState(it.value().toByteArray());
    }
    const auto own = map.constFind(id());
    if (own != map.constEnd())
        deserializeUiState(own.value().toByteArray());
}

bool SerializableUiImpl::isEqual(const QByteArray& first, const QByteArray& second)
{
    return first == second;
}

QString SerializableUiImpl::id()
{
    const QWidget* w = widget();
    const QVariant guid = w ? w->property("GUID") : QVariant();
    if (guid.isValid())
        return guid.toString();
    // An address identifies the object only during its lifetime, so such a state cannot be matched
    // to a recreated widget.
    return QString::number(quint64(quintptr(static_cast<ISerializableUiInterface*>(this))));
}

bool SerializableUiImpl::isSerializable()
{
    const QWidget* w = widget();
    const QVariant flag = w ? w->property("Serializable") : QVariant();
    return flag.isValid() ? flag.toBool() : true;
}

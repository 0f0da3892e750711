#pragma once
// The byte form of a state kept as a map of named values: a QVariantMap in a QDataStream of the stream
// version of Qt 4.8, as every stored state of the application.

#include <QByteArray>
#include <QDataStream>
#include <QStringList>
#include <QVariantMap>

inline QByteArray stateMapToBytes(const QVariantMap& state)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_8);
    out << state;
    return bytes;
}

// Bytes that do not hold a whole map give an empty map.
inline QVariantMap stateMapFromBytes(const QByteArray& bytes)
{
    QVariantMap state;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_4_8);
    in >> state;
    return state;
}

// The keys a stored state lacks, joined for a log line ("" when it has them all): a state may be damaged
// or written by another version, and its reader takes defaults for what is missing.
inline QString missingStateKeys(const QVariantMap& state, const QStringList& keys)
{
    QStringList missing;
    for (const QString& key : keys) {
        if (!state.contains(key))
            missing << key;
    }
    return missing.join(QStringLiteral(", "));
}

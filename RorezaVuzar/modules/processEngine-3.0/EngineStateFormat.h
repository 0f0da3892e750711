#pragma once

// Byte form of the process engine's state, as the undo steps, snapshots and window state keep it:
// a QDataStream (version Qt 4.8, big-endian) holding a QMap<QString, QVariant> and then the normalised
// keystoning points as QVector<QPointF>. Dictionaries travel as Lua text.

#include <ZyxFramework/Value.h>

#include <QByteArray>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QVariantMap>
#include <QVector>

typedef QMap<QString, Zyx::Dictionary> SnapshotMap;

// Everything a state holds. The `has...` flags tell which entries the bytes carried.
struct EngineStateRecord
{
    bool hasInitial = false;
    Zyx::Dictionary initial;
    bool hasResult = false;
    Zyx::Dictionary result;
    bool hasRotation = false;
    int rotation = 0;
    bool hasSnapshots = false;
    SnapshotMap snapshots;
    bool hasCameraOrientation = false;
    int cameraOrientation = 0;
    QVector<QPointF> keystoningPoints;
};

// Writes every entry of the record (the `has...` flags are ignored).
QByteArray writeEngineState(const EngineStateRecord& state);

// Reads a state. False, with `state` unspecified, when the bytes are damaged: the stream fails or a
// dictionary text present in them cannot be read. Callers then keep their own state.
bool readEngineState(const QByteArray& bytes, EngineStateRecord& state);

// True when both states hold equal initial and current dictionaries (points, rotation and snapshots
// take no part). A state that cannot be read holds no dictionaries.
bool engineStatesEqual(const QByteArray& a, const QByteArray& b);

QVariantMap snapshotsToVariantMap(const SnapshotMap& snapshots);
// An entry whose text cannot be read is left out.
SnapshotMap snapshotsFromVariantMap(const QVariantMap& map);

// Lua text of a dictionary under a name, and back; false when the text is not a dictionary.
QString dictionaryToLuaText(const char* name, const Zyx::Dictionary& dictionary);
bool dictionaryFromLuaText(const char* name, const QString& text, Zyx::Dictionary& dictionary);

// The rotation to request when a state stored for one camera orientation is restored on an image with
// another. A stored rotation outside 0..3 keeps the current one.
int rotationForRestoredState(int currentRotation, int cameraOrientation, int storedRotation,
                             int storedCameraOrientation);

// State keys.
extern const char* const kStateInitialKey;
extern const char* const kStateResultKey;
extern const char* const kStateRotationKey;
extern const char* const kStateSnapshotKey;
extern const char* const kStateCameraOrientationKey;

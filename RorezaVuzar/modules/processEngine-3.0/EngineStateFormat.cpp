/*
 * Converts the engine's state to bytes and back, and compares two such states. Writing turns
 * dictionaries into Lua text, puts them in a map with the rotation and orientation numbers, and
 * streams the map followed by the keystoning points. Reading goes the same way in reverse through
 * hand-written readers that check counts and types before trusting them, and gives up at the first
 * thing that does not fit. The key names and the stream version are shared by both directions, so
 * changing either makes states already stored unreadable or incomplete.
 */
#include "EngineStateFormat.h"

#include "CProcessEngine.h"

#include <ZyxFramework/LuaSerializer.h>

#include <QDataStream>
#include <QIODevice>

const char* const kStateInitialKey = "initial";
const char* const kStateResultKey = "result";
const char* const kStateRotationKey = "currentImageRotation";
const char* const kStateSnapshotKey = "snapshot";
const char* const kStateCameraOrientationKey = "CProcessEngineInitialImageCameraOrientation";

namespace {

// The same name stands in the Lua text of every snapshot; the snapshot's own name is the map key.
const char* const kSnapshotTextName = "name";
const QDataStream::Version kStreamVersion = QDataStream::Qt_4_8;

// QDataStream's own QVector reader reserves the stored count up front, which damaged bytes can turn into
// a huge allocation: read the count first and check it against what is left.
bool readPoints(QDataStream& in, QVector<QPointF>& points)
{
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok)
        return false;
    const qint64 left = in.device()->bytesAvailable();
    // A point is two doubles of 8 bytes: a count of 3 needs 48 bytes and is refused when 40 are
    // left. The product is taken in 64 bits, as the largest 32-bit count times 16 would overflow
    // 32 bits.
    if (qint64(count) * 16 > left)
        return false;
    QVector<QPointF> read;
    read.reserve(int(count));
    for (quint32 i = 0; i < count; ++i) {
        double x = 0, y = 0;
        in >> x >> y;
        read.append(QPointF(x, y));
    }
    if (in.status() != QDataStream::Ok)
        return false;
    // Assigned only after a complete read, so a failure leaves the caller's points as they were.
    points = read;
    return true;
}

// Declared ahead because values and entries read each other: a map value is itself a list of
// entries.
bool readStateEntries(QDataStream& in, QVariantMap& map, bool nested);

// The state holds texts, ints and, one level down, a map of texts. Qt's own QVariant reader would make
// whatever type number damaged bytes name (and warn of one it does not know): the number is checked
// first, and any other type refuses the state.
bool readStateValue(QDataStream& in, QVariant& value, bool nested)
{
    quint32 type = 0;
    // Read to move the stream past the null flag; the value that follows is read whatever it says.
    qint8 isNull = 0;
    in >> type >> isNull;
    if (in.status() != QDataStream::Ok)
        return false;
    if (type == QVariant::String) {
        QString text;
        in >> text;
        value = text;
    } else if (type == QVariant::Int) {
        qint32 number = 0;
        in >> number;
        value = number;
    } else if (type == QVariant::Map && !nested) {
        // The inner entries are read with nested set, so a map inside this one is refused and
        // damaged bytes cannot drive the recursion deeper.
        QVariantMap map;
        if (!readStateEntries(in, map, true))
            return false;
        value = map;
    } else {
        return false;
    }
    return in.status() == QDataStream::Ok;
}

// Qt's map form: the entry count, then each key and its value. Like Qt's reader, a key read twice keeps
// its last value.
bool readStateEntries(QDataStream& in, QVariantMap& map, bool nested)
{
    quint32 count = 0;
    in >> count;
    QVariantMap read;
    // Nothing is reserved for the count. One that is too large ends at the first read past the
    // data, and a count that could not be read is 0 and is caught by the status check after the
    // loop.
    for (quint32 i = 0; i < count; ++i) {
        QString key;
        in >> key;
        QVariant value;
        if (in.status() != QDataStream::Ok || !readStateValue(in, value, nested))
            return false;
        read.insert(key, value);
    }
    if (in.status() != QDataStream::Ok)
        return false;
    map = read;
    return true;
}

bool readStateMap(const QByteArray& bytes, QMap<QString, QVariant>& map, QVector<QPointF>* points)
{
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    if (!readStateEntries(in, map, false))
        return false;
    // The points are read even when the caller does not want them, so damage there refuses the
    // state for comparison as well as for restoring.
    QVector<QPointF> ignored;
    return readPoints(in, points ? *points : ignored);
}

} // namespace

QString dictionaryToLuaText(const char* name, const Zyx::Dictionary& dictionary)
{
    Zyx::LuaSerializer serializer(0);
    std::string text;
    serializer.Write(name, Zyx::Value(dictionary), text);
    // Latin-1 maps each byte to one character and back, so dictionaryFromLuaText gets the very
    // bytes the serializer wrote.
    return QString::fromLatin1(text.data(), int(text.size()));
}

bool dictionaryFromLuaText(const char* name, const QString& text, Zyx::Dictionary& dictionary)
{
    Zyx::LuaSerializer serializer(0);
    const Zyx::Value value = serializer.Read(name, text.toLatin1().toStdString());
    if (!value.IsDictionary())
        return false;
    // Reached only for a dictionary; on failure the caller's one is unchanged.
    dictionary = value.AsDictionary();
    return true;
}

QVariantMap snapshotsToVariantMap(const SnapshotMap& snapshots)
{
    QVariantMap map;
    for (auto it = snapshots.constBegin(); it != snapshots.constEnd(); ++it)
        map.insert(it.key(), dictionaryToLuaText(kSnapshotTextName, it.value()));
    return map;
}

SnapshotMap snapshotsFromVariantMap(const QVariantMap& map)
{
    SnapshotMap snapshots;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        Zyx::Dictionary dictionary;
        if (dictionaryFromLuaText(kSnapshotTextName, it.value().toString(), dictionary))
            snapshots.insert(it.key(), dictionary);
    }
    return snapshots;
}

QByteArray writeEngineState(const EngineStateRecord& state)
{
    QMap<QString, QVariant> map;
    map.insert(kStateInitialKey, dictionaryToLuaText(kStateInitialKey, state.initial));
    map.insert(kStateResultKey, dictionaryToLuaText(kStateResultKey, state.result));
    map.insert(kStateRotationKey, state.rotation);
    map.insert(kStateSnapshotKey, snapshotsToVariantMap(state.snapshots));
    map.insert(kStateCameraOrientationKey, state.cameraOrientation);

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    // The map goes first and the points second, the order readStateMap expects.
    out << map << state.keystoningPoints;
    return bytes;
}

bool readEngineState(const QByteArray& bytes, EngineStateRecord& state)
{
    QMap<QString, QVariant> map;
    if (!readStateMap(bytes, map, &state.keystoningPoints))
        return false;

    state.hasInitial = map.contains(kStateInitialKey);
    state.initial = Zyx::Dictionary();
    // A missing entry is accepted and leaves an empty dictionary with its flag false; an entry
    // that is present but unreadable refuses the whole state.
    if (state.hasInitial && !dictionaryFromLuaText(kStateInitialKey, map.value(kStateInitialKey).toString(), state.initial))
        return false;
    state.hasResult = map.contains(kStateResultKey);
    state.result = Zyx::Dictionary();
    if (state.hasResult && !dictionaryFromLuaText(kStateResultKey, map.value(kStateResultKey).toString(), state.result))
        return false;

    state.hasSnapshots = map.contains(kStateSnapshotKey);
    state.snapshots.clear();
    if (state.hasSnapshots) {
        const QVariantMap texts = map.value(kStateSnapshotKey).toMap();
        state.snapshots = snapshotsFromVariantMap(texts);
        // snapshotsFromVariantMap drops unreadable entries silently, so the sizes are compared: 3
        // texts that give 2 dictionaries refuse the state.
        if (state.snapshots.size() != texts.size())
            return false;
    }
    state.hasCameraOrientation = map.contains(kStateCameraOrientationKey);
    // A missing key gives an invalid QVariant, which converts to 0; the flag tells that from a
    // stored 0.
    state.cameraOrientation = map.value(kStateCameraOrientationKey).toInt();
    state.hasRotation = map.contains(kStateRotationKey);
    state.rotation = map.value(kStateRotationKey).toInt();
    return true;
}

bool engineStatesEqual(const QByteArray& a, const QByteArray& b)
{
    // Collects the readable dictionaries, initial before result. The texts are parsed so that
    // values are compared, not bytes.
    auto dictionaries = [](const QByteArray& bytes) {
        QVector<Zyx::Dictionary> found;
        QMap<QString, QVariant> map;
        if (!readStateMap(bytes, map, nullptr))
            return found;
        for (const char* key : {kStateInitialKey, kStateResultKey}) {
            Zyx::Dictionary dictionary;
            if (map.contains(key) && dictionaryFromLuaText(key, map.value(key).toString(), dictionary))
                found.append(dictionary);
        }
        return found;
    };
    const QVector<Zyx::Dictionary> first = dictionaries(a);
    const QVector<Zyx::Dictionary> second = dictionaries(b);
    // A state without readable dictionaries gives an empty list, so it differs from one that holds
    // some.
    if (first.size() != second.size())
        return false;
    for (int i = 0; i < first.size(); ++i) {
        if (first[i] != second[i])
            return false;
    }
    return true;
}

int rotationForRestoredState(int currentRotation, int cameraOrientation, int storedRotation,
                             int storedCameraOrientation)
{
    if (storedRotation < 0 || storedRotation > 3)
        return currentRotation;
    const int own = CProcessEngine::rotationForExifOrientation(cameraOrientation);
    // A stored rotation of 0, or one that merely matches the stored camera orientation, adds no
    // turn, so the image gets the rotation of its own orientation.
    if (storedRotation == 0 || CProcessEngine::rotationForExifOrientation(storedCameraOrientation) == storedRotation)
        return own;
    // Quarter turns add up and wrap: an own rotation of 3 and a stored one of 2 give 5 % 4 = 1.
    return (own + storedRotation) % 4;
}

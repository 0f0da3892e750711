/*
 * Saves and restores a scene's handle set together with the level lines remembered per tool. Each
 * remembered line carries the angle it was drawn at, and is put back only when that same angle is
 * asked for.
 */
#include "HorizonCorrectionItems.h"

#include "RectangleNode.h"

#include <QDataStream>
#include <QIODevice>

// The field order must match the reading operator, as the stream carries no names.
QDataStream& operator<<(QDataStream& stream, const CHorizonCorrectionItems::SStoredData& data)
{
    return stream << data.firstPoint << data.secondPoint << data.angle;
}

QDataStream& operator>>(QDataStream& stream, CHorizonCorrectionItems::SStoredData& data)
{
    return stream >> data.firstPoint >> data.secondPoint >> data.angle;
}

QByteArray CHorizonCorrectionItems::serialize()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The base state goes in as one byte array, which QDataStream stores with its length, so
    // deserialize can hand the base exactly its own bytes.
    out << m_storedData << CCorrectionItems::serialize();
    return bytes;
}

void CHorizonCorrectionItems::deserialize(const QByteArray& state)
{
    QDataStream in(state);
    QByteArray base;
    in >> m_storedData >> base;
    CCorrectionItems::deserialize(base);
}

// A second save under the same mode replaces the first.
void CHorizonCorrectionItems::savePoints(int mode, double angle)
{
    if (!isBuilt())
        return;
    m_storedData.insert(mode, SStoredData{m_leftTop->scenePos(), m_rightTop->scenePos(), angle});
}

bool CHorizonCorrectionItems::tryToRestoresavedPoints(int mode, double angle)
{
    const auto it = m_storedData.constFind(mode);
    // The angles are compared exactly: a line saved at 2.5 does not come back at 2.6. Only the
    // line's two ends move on success; on failure nothing does.
    if (!isBuilt() || it == m_storedData.constEnd() || it->angle != angle)
        return false;
    m_leftTop->setPos(it->firstPoint);
    m_rightTop->setPos(it->secondPoint);
    return true;
}

#pragma once
// The items of the horizon tool on one scene: a four-point set whose LeftTop-RightTop line is the
// level line, and which remembers that line per tool with the angle it was drawn at.

#include "KeystoningCorrectionItems.h"

#include <QMap>
#include <QPointF>

class QDataStream;

class CHorizonCorrectionItems : public CCorrectionItems
{
public:
    struct SStoredData
    {
        QPointF firstPoint;
        QPointF secondPoint;
        double angle = 0.0;
    };

    QByteArray serialize() override;
    void deserialize(const QByteArray& state) override;

    void savePoints(int mode, double angle);
    // Moves the line back to the one remembered under the mode at exactly this angle.
    bool tryToRestoresavedPoints(int mode, double angle);
    void forgetSavedPoints() { m_storedData.clear(); }
    const QMap<int, SStoredData>& storedData() const { return m_storedData; }

private:
    QMap<int, SStoredData> m_storedData;
};

QDataStream& operator<<(QDataStream& stream, const CHorizonCorrectionItems::SStoredData& data);
QDataStream& operator>>(QDataStream& stream, CHorizonCorrectionItems::SStoredData& data);

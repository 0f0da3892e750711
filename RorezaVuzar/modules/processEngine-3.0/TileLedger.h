#pragma once

#include <ZyxFramework/Value.h>

#include <QPointF>
#include <QRect>
#include <QString>
#include <QVector>

#include <optional>

// Everything a view's tile shows: the view that asked for it, its rectangle and scale level, and every input
// its render takes (the side's parameters with the display profile and the turn, the keystoning points, and
// the picture's stamp, which changes with the picture's pixels: an open, a close, the full pixels of a
// picture opened from its coarse ones, a turn).
struct STileInputs
{
    QString viewId;
    QRect rect;
    unsigned int scale = 0;
    Zyx::Dictionary dictionary;
    QVector<QPointF> keystoningPoints;
    quint64 pictureStamp = 0;

    bool operator==(const STileInputs& other) const;
    bool operator!=(const STileInputs& other) const { return !(*this == other); }
};

// Which tile each scene (the initial and the result image) holds, and what was last asked of it, so that a
// request for the very tile its scene already shows costs nothing: a view pressed again and again asks for
// the tiles of both scenes at every press, and re-rendering what is on screen would keep the engine at work
// for as long as the presses go on. GUI thread only.
class CTileLedger
{
public:
    // Whether the request asks for what its scene shows: the last tile delivered to that scene came from the
    // same inputs, and the last request for that scene was for the same view, rectangle and scale level (none
    // for another waits or renders, whose tile would take its place).
    bool isShown(bool isInitial, const STileInputs& request) const;
    // A request that goes to the queue.
    void asked(bool isInitial, const STileInputs& request);
    // A tile the scene has taken.
    void delivered(bool isInitial, const STileInputs& tile);
    // The scene let its tile go (its image's size changed, or it was told to remove it).
    void forget(bool isInitial);
    void forgetAll();

private:
    std::optional<STileInputs> m_shown[2];
    // The view, rectangle and scale level of the last request (its other inputs may change before its task
    // takes them).
    std::optional<STileInputs> m_lastAsked[2];
};

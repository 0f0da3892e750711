#pragma once
// Participants of undo steps for tests: objects whose state is a byte array and that record restores.

#include "CUndoController.h"
#include "serializableInterface.h"

#include <QPair>
#include <functional>

class CStateHolder : public ISerializableInterface
{
public:
    explicit CStateHolder(const QString& key, const QByteArray& state = "0")
        : key(key)
        , state(state)
    {
    }
    QByteArray serialize() override { return state; }
    void deserialize(const QByteArray& bytes, bool processImage, const QString& text) override
    {
        state = bytes;
        restores.append(qMakePair(bytes, processImage));
        lastText = text;
        if (onRestore)
            onRestore();
    }
    bool isEqual(const QByteArray& a, const QByteArray& b) override { return a == b; }
    QString id() override { return key; }

    QString key;
    QByteArray state;
    QList<QPair<QByteArray, bool>> restores;
    QString lastText;
    std::function<void()> onRestore;
};

// The controller's stack size and the position an undo would start from.
inline QPair<int, int> stackShape()
{
    const QUndoStack* stack = CUndoController::instance()->undoStack();
    return qMakePair(stack->count(), stack->index());
}

#pragma once
// One undo step: the states of every registered object before and after the step, keyed by each
// object's id. Undo hands every object its state from the before map.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

class IProcessEngine;
class ISerializableInterface;

typedef QMap<QString, QByteArray> StateMap;

class CUndoCommand
{
public:
    explicit CUndoCommand(const QString& text);
    virtual ~CUndoCommand() = default;

    const QString& text() const { return m_text; }
    const StateMap& beforeStates() const { return m_before; }
    const StateMap& afterStates() const { return m_after; }

    // Stores the objects and the before map, then captures every object's state as the after map.
    void initialize(IProcessEngine* engine, const QList<ISerializableInterface*>& objects, const StateMap& before);
    // Restores every object that has an entry in the before map, with the undo controller locked.
    virtual void undo();

private:
    QString m_text;
    StateMap m_before;
    StateMap m_after;
    IProcessEngine* m_engine = nullptr;
    QList<ISerializableInterface*> m_objects;
};

#pragma once
// One undo step: the states of every registered object before and after the step, keyed by each
// object's id. Undo hands every object its state from the before map, redo from the after map. A step
// whose after states equal those of the step below changed nothing and folds into it.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QUndoCommand>

class IProcessEngine;
class ISerializableInterface;

typedef QMap<QString, QByteArray> StateMap;

class CUndoCommand : public QUndoCommand
{
public:
    explicit CUndoCommand(const QString& text);
    // Text, maps, engine and objects of the other command; enabled, and its first redo skipped.
    CUndoCommand(const CUndoCommand& other);
    ~CUndoCommand() override = default;

    void undo() override;
    // The first redo (the one pushing onto the stack performs) only clears its flag.
    void redo() override;
    int id() const override { return 1; }
    // True when both after maps are equal; nothing is changed.
    bool mergeWith(const QUndoCommand* other) override;

    // Stores the objects, the engine and the before map, then captures every object as the after map.
    virtual void initialize(IProcessEngine* engine, const QList<ISerializableInterface*>& objects,
                            const StateMap& before);
    virtual void recaptureAfterStates();
    // A disabled command does nothing on undo and redo.
    virtual void setDisabled(bool disabled);
    virtual StateMap afterStates() const { return m_after; }
    virtual StateMap beforeStates() const { return m_before; }
    // This command's after map becomes a copy of the other's.
    virtual void mergeAfterStates(const CUndoCommand* other);

private:
    CUndoCommand& operator=(const CUndoCommand&) = delete;
    void restore(const StateMap& states, bool engineStateIncluded);

    StateMap m_before;
    StateMap m_after;
    IProcessEngine* m_engine = nullptr;
    QList<ISerializableInterface*> m_objects;
    bool m_disabled = false;
    bool m_skipFirstRedo = true;
};

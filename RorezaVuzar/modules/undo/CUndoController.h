#pragma once
// The process-wide undo controller. It keeps the objects whose states make up the editing state and
// records every change as a snapshot step on one undo stack: a step holds the states of all registered
// objects before and after it. Pushes are dropped until the first reset, while locked (during a
// restore) and after the application started to quit.

#include "CUndoCommand.h"

#include <QList>
#include <QObject>
#include <QUndoGroup>
#include <QUndoStack>

#include <boost/shared_ptr.hpp>

class CUndoController : public QObject
{
    Q_OBJECT
public:
    static boost::shared_ptr<CUndoController> instance();
    ~CUndoController() override;

    void setProcessEngine(IProcessEngine* engine) { m_processEngine = engine; }
    // Not owned, never removed; no check for duplicates.
    void addSerializable(ISerializableInterface* object) { m_serializables.append(object); }
    void lock() { ++m_lockCount; }
    void unlock() { --m_lockCount; }
    bool isLocked() const { return m_lockCount != 0; }
    // The next onUpdateLastCommand() does nothing.
    void skipNextUpdate() { m_skipNextUpdate = true; }
    // While the user holds a gesture (a drag with the button down), onUpdateLastCommand() waits: the
    // state is the middle of the gesture, whose own step is recorded when it ends. A refresh that waited
    // comes once the end of the gesture has been delivered, so it reaches the gesture's step.
    void setGestureHeld(bool held);
    QUndoStack* undoStack() { return &m_stack; }
    QUndoGroup* undoGroup() { return &m_group; }
    // The text of the step an undo would revert; empty when there is none.
    QString lastCommandText() const;
    StateMap baselineStates() const { return m_baselineStates; }

public slots:
    void undo();
    void redo();
    // Empties the stack and accepts pushes again; the next accepted push records the baseline.
    void resetUndoStack();
    // Takes the last step out of the history and reverts it; it cannot be redone.
    void removeLastStep();
    void createUndoCommand(const QString& text);
    void createUndoCommand();
    // Records a step with the command, which the controller owns from then on (also when dropped).
    void pushUndoCommand(CUndoCommand* command);
    // The step an undo would revert takes fresh after states.
    void onUpdateLastCommand();
    // Fills a command for the next step without recording it.
    void initializeCommand(CUndoCommand* command);
    // The same with the given before map.
    void initializeCommand(CUndoCommand* command, const StateMap& before);
    void onAppAboutToQuit();

private:
    CUndoController();
    QUndoStack* activeStack();

    QUndoStack m_stack;
    QUndoGroup m_group;
    StateMap m_baselineStates;
    int m_lockCount = 0;
    bool m_blocked = true;
    bool m_baselinePending = false;
    bool m_skipNextUpdate = false;
    bool m_gestureHeld = false;
    bool m_updateWaits = false;
    IProcessEngine* m_processEngine = nullptr;
    QList<ISerializableInterface*> m_serializables;
};

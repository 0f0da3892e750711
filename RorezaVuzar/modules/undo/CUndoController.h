#pragma once
// The process-wide keeper of the serializable objects whose states make up the application's
// editing state. For now it captures and restores whole states for the application state export
// and import; the undo stack itself comes with the correction-module framework.

#include "CUndoCommand.h"

#include <QList>
#include <QObject>

#include <boost/shared_ptr.hpp>

class CUndoController : public QObject
{
    Q_OBJECT
public:
    static boost::shared_ptr<CUndoController> instance();

    void setProcessEngine(IProcessEngine* engine) { m_processEngine = engine; }
    // Not owned, never removed; no check for duplicates.
    void addSerializable(ISerializableInterface* object) { m_serializables.append(object); }
    void lock() { ++m_lockCount; }
    void unlock() { --m_lockCount; }
    bool isLocked() const { return m_lockCount != 0; }

public slots:
    // Fills a command for the next step without recording it: the baseline as the before map.
    void initializeCommand(CUndoCommand* command);
    // The same with the given before map.
    void initializeCommand(CUndoCommand* command, const StateMap& before);

private:
    CUndoController() = default;

    StateMap m_baselineStates;
    int m_lockCount = 0;
    IProcessEngine* m_processEngine = nullptr;
    QList<ISerializableInterface*> m_serializables;
};

#pragma once
// Undo commands that capture and restore like CUndoCommand but fold consecutive steps by rules of
// their own; the calibration-module deletion also removes and restores the module file.

#include "CUndoCommand.h"

#include <functional>

class QGraphicsItem;

// A step that folds the commands of the same name created less than 500 ms after it.
class CTimedCustomUndoCommnd : public CUndoCommand
{
public:
    // Milliseconds of a monotonic clock; tests put their own clock in place.
    typedef std::function<qint64()> Clock;
    static void setClock(const Clock& clock);
    static const int mergeIntervalMs = 500;

    CTimedCustomUndoCommnd(const QString& text, const QString& name);
    bool mergeWith(const QUndoCommand* other) override;
    virtual qint64 creationTime() const { return m_creationTime; }
    QString name() const { return m_name; }

private:
    qint64 m_creationTime;
    QString m_name;
};

// A palette slider step, named by the slider's engine parameter key.
class CSliderCustomUndoCommnd : public CTimedCustomUndoCommnd
{
public:
    CSliderCustomUndoCommnd(const QString& text, const QString& name);
    int id() const override { return 2; }
};

// A scene item moved: any number of moves of one item in a row fold into one step.
class CGraphicsItemPosChangedByKeyEventCustomUndoCommand : public CUndoCommand
{
public:
    CGraphicsItemPosChangedByKeyEventCustomUndoCommand(const QString& text, QGraphicsItem* item);
    int id() const override { return 4; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    QGraphicsItem* m_item; // only compared, never used
};

// Deletion of a calibration module: the file is kept in the temporary folder when the command is made,
// removed when the command is recorded and on every redo, and put back on undo. A command that could not
// keep its copy touches no file: the deletion must then not go on (keepsCopy).
class CCafDeleteUndoCommand : public CUndoCommand
{
public:
    CCafDeleteUndoCommand(const QString& text, const QString& moduleName);
    // Whether the copy that brings the module back on undo was made.
    bool keepsCopy() const { return touchesFiles(); }
    // Why the copy could not be made, as the system says it; empty when it was made or no reason is known.
    QString copyFailure() const { return m_copyFailure; }
    void undo() override;
    void redo() override;
    int id() const override { return 5; }
    bool mergeWith(const QUndoCommand* other) override;

    QString modulePath() const { return m_modulePath; }
    QString backupPath() const { return m_backupPath; }

private:
    bool touchesFiles() const { return !m_modulePath.isEmpty() && !m_backupPath.isEmpty(); }

    QString m_moduleName;
    QString m_modulePath;
    QString m_backupPath;
    QString m_copyFailure;
};

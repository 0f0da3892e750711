#pragma once

#include "ProcessEngineTypes.h"

#include <ZyxFramework/PixelFormat.h>
#include <ZyxFramework/Value.h>

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRunnable>
#include <QStringList>
#include <QSize>
#include <QString>
#include <QVector>

class CCorrectedImageFile;
class CProcessEngine;
namespace Zyx {
class Target;
}

// Task ids: a new task replaces a waiting task with the same id.
extern const QString g_loResTaskId;    // + "1" initial image, "0" result image
extern const QString g_hiResTaskId;    // + view id + "1" or "0"
extern const QString g_loupeTaskId;
extern const QString g_snapshotTaskId;
extern const QString g_saveTaskId;
extern const QString g_batchTaskId;
extern const QString g_printTaskId;
extern const QString g_rotationTaskId;

// One piece of pixel work of the process engine. Created on the GUI thread, owned by the engine's queue
// while it waits, then run once on the engine's own thread (CEnginePoolTask), which deletes it afterwards.
//
// What the task works on (its dictionary and the keystoning points) is copied on the GUI thread when the
// engine hands it to the pool (captureInputs), so the worker never reads engine state the GUI thread changes.
// Results go to the engine's signals on the GUI thread through the engine's hand-back (CHandBack), the task
// waiting until the receivers have run; the image-processing mutex is held only while the correction engine
// computes, never across such a hand-back.
class CBaseProcessEngineTask : public QObject, public QRunnable
{
    Q_OBJECT
public:
    CBaseProcessEngineTask(CProcessEngine& engine, unsigned int scale, const QRect& rect);
    ~CBaseProcessEngineTask() override;

    void run() override;
    virtual bool isSameTask(CBaseProcessEngineTask* other) const;
    virtual QString taskId() const;
    // Smaller numbers run first.
    virtual int priority() const = 0;

    // GUI thread, right before the task goes to the pool.
    virtual void captureInputs();
    // Whether the task needs the picture's full pixels: such a task waits while the opened image still has
    // its coarse ones. Previews do with the coarse ones.
    virtual bool needsFullPixels() const { return true; }
    // Ids of waiting tasks whose work this task does as well, with the inputs it takes when it is handed
    // out: the queue drops them then.
    virtual QStringList supersededTaskIds() const { return {}; }
    // GUI thread, when the queue drops the task without running it (replaced or cleared). A kind whose
    // caller waits for an answer gives it here.
    virtual void onDiscarded() {}

    unsigned int scale() const { return m_scale; }
    QRect rect() const { return m_rect; }
    // How long the request this task answers has waited. A request repeated while the task waits takes over
    // the time of the one it replaces: the wait counts from the first of them.
    qint64 waitedMs() const { return m_waiting.elapsed(); }
    void takeOverWaitOf(const CBaseProcessEngineTask& replaced) { m_waiting = replaced.m_waiting; }

signals:
    void processed(bool success);

protected:
    // Computes the task's result and hands it on; false when there was nothing to hand on. By default the
    // whole picture at the task's scale goes to sendResult.
    virtual bool processAndSend();
    virtual PixelDataPtr processImage(const Zyx::Dictionary& dictionary, int* width, int* height);
    // The pixels of processImage (tasks that write their output in bands have none).
    virtual void sendResult(PixelDataPtr /*pixels*/, const QSize& /*size*/) {}
    virtual void onFailed() {}
    virtual bool isOutdated(const QSize& /*size*/) { return false; }
    // The parameters the task processes; read from the engine on the GUI thread by captureInputs.
    virtual Zyx::Dictionary getDictionary() = 0;
    virtual Zyx::Target* getTarget(const Zyx::Dictionary& dictionary) = 0;
    virtual Zyx::SampleLayout pixelLayout() const = 0;
    virtual Zyx::SampleType pixelType() const = 0;

    PixelDataPtr processWholeImage(Zyx::Target* target, int& width, int& height);
    PixelDataPtr processSubImage(Zyx::Target* target, int& width, int& height);
    // The full-resolution output written to a file band by band into two band buffers reused throughout, so
    // that the corrected picture is never in memory whole. The image-processing mutex is held while a band
    // renders, not while the file takes it.
    bool processToFile(CCorrectedImageFile& file);
    void sendTransformOutParams();

    // The captured dictionary, and the dictionary prepared from it for the correction engine.
    const Zyx::Dictionary& taskDictionary() const { return m_dictionary; }
    Zyx::Dictionary preparedDictionary(QSize* outputSize) const;

    // Invokes an engine signal by name on the GUI thread, waiting until its receivers have run.
    void emitEngineSignal(const char* signal, QGenericArgument a0 = QGenericArgument(),
                          QGenericArgument a1 = QGenericArgument(), QGenericArgument a2 = QGenericArgument());

    bool m_reportErrors = false;
    bool m_sendProcessingSignals = true;
    CProcessEngine& m_engine;
    unsigned int m_scale;
    QRect m_rect;
    QString m_taskId;

private:
    QElapsedTimer m_waiting;
    bool m_inputsCaptured = false;
    Zyx::Dictionary m_dictionary;
    QVector<QPointF> m_keystoningPoints;
};

bool taskPriorityLessThan(const CBaseProcessEngineTask* a, const CBaseProcessEngineTask* b);
// Scale level of high-resolution tiles for the current zoom.
unsigned int hiResScaleLevelForCurrentZoom();

/*
 * Collects timings in memory and writes them to a file only when a script asks. A named action
 * stays pending while processing runs start and finish; each finish notes the time and restarts a
 * settle timer, and the timer's end turns the action into a report entry. A new run or a new
 * action clears the noted time, which makes a timer that is still running harmless. Object live
 * times are kept apart, keyed by the object's address, and become lines of the task-activity text
 * when the object is stopped.
 */
#include "performanceLogger.h"

#include "utilsDll/logger.h"
#include "utilsDll/productVersion.h"
#include "utilsDll/scripting.h"
#include "utilsDll/wholeFile.h"


namespace ZYX_zox2 {

namespace {

// How long processing must stay quiet before an action counts as ended. The wait is not part of
// the reported time.
const int kActionSettleMs = 3000;

// Writes the file whole (the one it replaces stays as it was when that cannot be done). The path is the
// caller's and its folder may be missing or closed to us: a failure is logged with the path and the
// reason, and a script that asked for the file hears of it as an error of its call.
void writeWhole(const char* call, const QString& path, const QByteArray& bytes)
{
    QString failure;
    if (writeWholeFile(path, bytes, &failure))
        return;
    // The three texts are filled in by one arg() call, so a percent sign in the path is not taken
    // for a placeholder.
    const QString text = QStringLiteral("%1 could not write %2: %3").arg(QLatin1String(call), path, failure);
    ZYX_LOG('E', text);
    CScripting::failCurrentCall(text);
}

} // namespace

boost::shared_ptr<CPerformanceLogger> CPerformanceLogger::instance()
{
    // Created on the first call and shared from then on. The constructor is private, hence the
    // plain new in here.
    static const boost::shared_ptr<CPerformanceLogger> logger(new CPerformanceLogger);
    return logger;
}

CPerformanceLogger::CPerformanceLogger()
{
    // Single shot, so that each start() gives one timeout and a start() during the wait begins it
    // anew.
    m_actionTimer.setSingleShot(true);
    m_actionTimer.setInterval(kActionSettleMs);
    connect(&m_actionTimer, &QTimer::timeout, this, &CPerformanceLogger::onActionTimer);
}

CPerformanceLogger::~CPerformanceLogger()
{
    // Every object that was started must have been stopped before the logger goes.
    ZYX_ASSERT(m_liveObjects.isEmpty());
}

QString CPerformanceLogger::entry(bool passed, const QString& action, const QString& time) const
{
    // Names and paths are escaped, so that a picture called "A & B.jpg" keeps the report well-formed.
    const QString result = passed ? QStringLiteral("passed") : QStringLiteral("failed");
    // Until a picture size is set, QSize's default makes both numbers -1. Time is inserted as it
    // is, since callers pass digits or "unknown".
    return QStringLiteral("<Test Name=\"%1\">\n"
                          "\t<Picture width=\"%2\" Height=\"%3\">%4</Picture>\n"
                          "\t<Result>")
               .arg(action.toHtmlEscaped(), QString::number(m_pictureSize.width()),
                    QString::number(m_pictureSize.height()), m_picturePath.toHtmlEscaped())
        + result + QStringLiteral("</Result>\n\t<Time>") + time + QStringLiteral("</Time>\n</Test>");
}

void CPerformanceLogger::saveTaskActivity(QString filePath)
{
    QByteArray text;
    for (const QString& line : qAsConst(m_taskActivity))
        text += line.toUtf8() + '\n';
    writeWhole("saveTaskActivity()", filePath, text);
}

void CPerformanceLogger::startUserAction(QString action)
{
    // A script that starts the next action too early closes the pending one as failed, with no
    // usable time. An empty name means that nothing is pending.
    if (!m_currentAction.first.isEmpty())
        m_reportEntries << entry(false, m_currentAction.first, QStringLiteral("unknown"));
    m_currentAction = NamedTime(action, QTime::currentTime());
    // The timer may still run for the replaced action; with the noted time cleared, its timeout
    // does nothing to the new one.
    m_lastProcessing = NamedTime();
}

void CPerformanceLogger::addUserAction(QString action, int time)
{
    m_reportEntries << entry(true, action, QString::number(time));
}

void CPerformanceLogger::saveReport(QString filePath)
{
    QByteArray text = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<PerfomanceTestingReport BuildNumber=\"")
        + ProductVersion::kBuildText + "\">\n";
    for (const QString& reportEntry : qAsConst(m_reportEntries))
        text += reportEntry.toUtf8() + '\n';
    text += "</PerfomanceTestingReport>";
    writeWhole("saveReport()", filePath, text);
}

void CPerformanceLogger::setPicturePath(const QString& path)
{
    m_picturePath = path;
}

void CPerformanceLogger::setPictureSize(const QSize& size)
{
    m_pictureSize = size;
}

void CPerformanceLogger::startObjectLiveTime(const QString& name, const QObject* object)
{
    // Starting the same object again replaces its entry and so restarts its time.
    m_liveObjects.insert(object, NamedTime(name, QTime::currentTime()));
}

void CPerformanceLogger::markObjectLiveTime(const QObject* object, const QString& mark)
{
    const auto found = m_liveObjects.find(object);
    ZYX_ASSERT(found != m_liveObjects.end());
    if (found == m_liveObjects.end())
        return;
    // Marks pile up in the name, each with the milliseconds since the start and not since the
    // previous mark: "Preview" becomes "Preview rendered(20)".
    found->first = found->first + mark + QLatin1Char('(')
        + QString::number(found->second.msecsTo(QTime::currentTime())) + QLatin1Char(')');
}

void CPerformanceLogger::stopObjectLiveTime(const QObject* object)
{
    const auto found = m_liveObjects.find(object);
    ZYX_ASSERT(found != m_liveObjects.end());
    if (found == m_liveObjects.end())
        return;
    m_taskActivity << QStringLiteral("%1 live time: %2")
                          .arg(found->first, QString::number(found->second.msecsTo(QTime::currentTime())));
    // Erased last, because the line above still reads through the iterator.
    m_liveObjects.erase(found);
}

void CPerformanceLogger::onProcessingStarted()
{
    // The timer is left running: its timeout finds no noted finish, and the action stays open
    // until this run ends.
    m_lastProcessing = NamedTime();
}

void CPerformanceLogger::onProcessingFiniched()
{
    if (m_currentAction.first.isEmpty())
        return;
    // Restarts a wait already in progress, so the 3000 ms count from the latest finish.
    m_actionTimer.start();
    m_lastProcessing = NamedTime(m_currentAction.first, QTime::currentTime());
}

void CPerformanceLogger::onActionTimer()
{
    // Null means that a run or an action began after the finish that set the timer.
    if (m_lastProcessing.first.isNull())
        return;
    ZYX_ASSERT(m_lastProcessing.first == m_currentAction.first);
    // From the action's start to the noted finish: a run that ends after 1200 ms is entered at
    // about 4200 ms, but as 1200.
    m_reportEntries << entry(true, m_currentAction.first,
                             QString::number(m_currentAction.second.msecsTo(m_lastProcessing.second)));
    // Both are cleared, so a later finish without a new action adds nothing.
    m_lastProcessing = NamedTime();
    m_currentAction = NamedTime();
}

} // namespace ZYX_zox2

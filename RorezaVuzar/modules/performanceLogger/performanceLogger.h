#pragma once
// Times user actions while an automation script drives the application and writes the timings as an
// XML performance report. A script names an action (startUserAction) and triggers it; the action ends
// 3000 ms after the last processing run it caused, measured from its start to that run's end.
// Separately, the live time of objects can be measured into a task-activity text file.

#include <QMap>
#include <QObject>
#include <QPair>
#include <QSize>
#include <QStringList>
#include <QTime>
#include <QTimer>

#include <boost/shared_ptr.hpp>

namespace ZYX_zox2 {

class CPerformanceLogger : public QObject
{
    Q_OBJECT

public:
    static boost::shared_ptr<CPerformanceLogger> instance();
    ~CPerformanceLogger() override;

    Q_INVOKABLE void saveTaskActivity(QString filePath);
    Q_INVOKABLE void startUserAction(QString action);
    Q_INVOKABLE void addUserAction(QString action, int time);
    Q_INVOKABLE void saveReport(QString filePath);

    // The picture of the entries that follow.
    void setPicturePath(const QString& path);
    void setPictureSize(const QSize& size);

    void startObjectLiveTime(const QString& name, const QObject* object);
    void markObjectLiveTime(const QObject* object, const QString& mark);
    void stopObjectLiveTime(const QObject* object);

public slots:
    void onProcessingStarted();
    void onProcessingFiniched();

private slots:
    void onActionTimer();

private:
    CPerformanceLogger();
    QString entry(bool passed, const QString& action, const QString& time) const;

    using NamedTime = QPair<QString, QTime>;
    QMap<const QObject*, NamedTime> m_liveObjects;
    NamedTime m_currentAction;
    NamedTime m_lastProcessing;
    QTimer m_actionTimer;
    QStringList m_taskActivity;
    QStringList m_reportEntries;
    QSize m_pictureSize;
    QString m_picturePath;
};

} // namespace ZYX_zox2

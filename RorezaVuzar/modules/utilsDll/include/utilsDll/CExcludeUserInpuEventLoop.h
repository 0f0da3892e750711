#pragma once

#include <QEventLoop>
#include <QObject>
#include <QPointer>

// An event loop that, while it runs, swallows user input (mouse, keys, focus, drag and drop, close) that
// reaches one watched object, so a window stays painted but cannot be used during a wait.
class CExcludeUserInpuEventLoop : public QObject
{
    Q_OBJECT
public:
    explicit CExcludeUserInpuEventLoop(QObject* watched, QObject* parent = nullptr);
    ~CExcludeUserInpuEventLoop() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    bool isRunning() const { return m_loop.isRunning(); }

public slots:
    // -1 at once when the loop already runs; otherwise the code given to exit().
    int exec();
    void quit();
    void exit();
    void exit(int returnCode);

private:
    void removeFilter();

    QPointer<QObject> m_watched;
    QEventLoop m_loop;
};

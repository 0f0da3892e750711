#pragma once
// What the main window knows of its snapshot file. The window asks whether a snapshot can be recalled
// whenever its controls change; the file is read only when it changed since it was last read (a look
// at its stamp tells), on a thread of its own, so that a slow or large file never holds the window.

#include "utilsDll/ownFiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QThreadPool>

class CRecallFile : public QObject
{
    Q_OBJECT
public:
    explicit CRecallFile(QObject* parent = nullptr);
    // Waits for a read under way: it touches no member, but its result has nowhere to go.
    ~CRecallFile() override;

    // Looks at the file; when it is not the one last read (and no read of it is under way), reads it
    // off the GUI thread and emits changed() once it is known.
    void refresh();
    // Whether the file last read holds a snapshot and is still the file at the name.
    bool isCurrent() const;
    bool holdsSnapshot() const { return m_holdsSnapshot; }
    bool isReading() const { return m_watcher.isRunning(); }
    QByteArray state() const { return m_state; }
    // When the snapshot was taken, as the file tells.
    QDateTime taken() const { return m_taken; }
    // The window has just written this state to the file.
    void written(const QByteArray& state);

signals:
    void changed();

private:
    struct Read
    {
        bool holdsSnapshot = false;
        QByteArray state;
        ZYX_zox2::FileStamp stamp;
        QDateTime taken;
    };
    static Read read(const QString& path);
    void onRead();

    QString m_path;
    // A pool of its own, of one thread: a read never takes a thread that other work waits for.
    QThreadPool m_pool;
    QFutureWatcher<Read> m_watcher;
    ZYX_zox2::FileStamp m_stamp;
    bool m_known = false;
    bool m_holdsSnapshot = false;
    QByteArray m_state;
    QDateTime m_taken;
};

#pragma once

#include <QObject>
#include <QString>

#include <mutex>

class QDBusConnection;
class QThreadPool;
template <typename T>
class QFutureWatcher;

// The output colour profile previews are rendered for: the main display's profile as the desktop's colour
// manager (colord, on the system bus) knows it. "sRGB" when no profile can be learnt (no bus, no colord, no
// display device, no profile), an empty text when colord names a profile without a file, otherwise the
// profile file's path. Answers at once with the last profile learnt: the look-ups run off the GUI thread, on
// a pool of their own (a bus that does not answer must never hold the window).
QString displayColorProfile();

// Learns the display profile when first asked for, and again whenever the main screen changes or colord
// tells of a changed device or profile. Lives on the GUI thread, as a child of the application object.
class CDisplayColorProfileWatcher : public QObject
{
    Q_OBJECT
public:
    // Null without an application object.
    static CDisplayColorProfileWatcher* instance();
    QString profile() const;

public slots:
    // Starts a new look-up off the GUI thread.
    void refresh();

signals:
    // On the GUI thread, when a look-up found a profile other than the one before.
    void profileChanged(const QString& profile);
    // After every look-up, whatever it found.
    void lookedUp();

private slots:
    void onLookedUp();

private:
    explicit CDisplayColorProfileWatcher(QObject* parent);
    ~CDisplayColorProfileWatcher() override;

    mutable std::mutex m_mutex;
    QString m_profile;
    QThreadPool* m_lookUps;
    QFutureWatcher<QString>* m_lookUp;
    bool m_lookUpDue = false;
};

// One look-up on the given bus, without the cache. Among several display devices the one whose XRandR output
// is screenName is taken, else the first; every call waits at most timeoutMs for its answer.
QString lookUpDisplayColorProfile(const QDBusConnection& bus, const QString& screenName, int timeoutMs);

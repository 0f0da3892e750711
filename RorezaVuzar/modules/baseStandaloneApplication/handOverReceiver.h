#pragma once
// The running program's object on the session bus that second starts hand their files to. It lives on
// a thread of its own, so it answers at once however busy the GUI thread is (loading a picture at the
// start, a long piece of work later), and passes the files on to the GUI thread.

#include <QObject>
#include <QStringList>

#include <functional>

class CHandOverReceiver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.zyxlabs.zox2.RunningProgram")

public:
    // Says whether a file is an image the program opens; called on the receiver's thread.
    using Supported = std::function<bool(const QString& file)>;

    explicit CHandOverReceiver(const Supported& supported);

public slots:
    // True, after passing the first supported image of the list on, when there is one.
    Q_SCRIPTABLE bool HandOverFiles(const QStringList& files);

signals:
    void imageHandedOver(const QString& image);

private:
    Supported m_supported;
};

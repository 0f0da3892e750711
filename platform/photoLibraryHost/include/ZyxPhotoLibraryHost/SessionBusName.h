#pragma once
// A well-known name on the D-Bus session bus, owned while it is held, so that other processes can
// ask the bus whether its holder is there. Holders of the same name queue for it: the name stays
// owned while any of them holds it.
#include <QString>

class SessionBusName
{
public:
    explicit SessionBusName(const QString& name);
    ~SessionBusName();
    SessionBusName(const SessionBusName&) = delete;
    SessionBusName& operator=(const SessionBusName&) = delete;

    // False when there is no session bus.
    bool hold();
    void release();
    bool isHeld() const { return m_held; }

private:
    QString m_name;
    bool m_held = false;
};

#pragma once
// What a test's local analytics server received: the program sends each event as a GET of its JSON text
// in Base64.

#include <QByteArray>

// How many events of the name the received requests hold.
inline int analyticsEvents(const QByteArray& received, const QByteArray& name)
{
    int count = 0;
    const QByteArray prefix = "GET /track/?data=";
    for (int at = received.indexOf(prefix); at >= 0; at = received.indexOf(prefix, at + 1)) {
        const int start = at + prefix.size();
        const QByteArray data = received.mid(start, received.indexOf(' ', start) - start);
        const QByteArray json = QByteArray::fromBase64(QByteArray::fromPercentEncoding(data));
        count += json.contains("\"event\":\"" + name + '"') ? 1 : 0;
    }
    return count;
}

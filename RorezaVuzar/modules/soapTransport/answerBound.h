#pragma once
// The bound on what the program reads of a server's answer, checked as the bytes arrive. A reply holds
// at most one bound's worth at a time (Qt's network thread reads no more from the connection until the
// reply is read), and an answer is refused as soon as its announced length or what has come passes
// the bound, so a server that sends without end costs no more than the bound.
//
// GUI thread only, like the replies.

#include <QByteArray>
#include <QtGlobal>

class QNetworkReply;

namespace AnswerBound {

// The largest answer of a web service that is read: the services answer a few short texts.
constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

// Lets the reply hold no more than bytes before it is read; called right after the request is made.
void limitBuffer(QNetworkReply* reply, qint64 bytes = kMaxAnswerBytes);

// Takes what the reply holds: appended to answer, or dropped when answer is null; taken counts every
// byte taken so far. False, with nothing more taken, once the announced length or the bytes come
// pass maxBytes.
bool take(QNetworkReply* reply, qint64 maxBytes, qint64& taken, QByteArray* answer);

} // namespace AnswerBound

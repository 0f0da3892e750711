/*
 * Keeps a running byte total against a limit while a reply is drained piece by piece, checking
 * before each read.
 */
#include "answerBound.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace AnswerBound {

void limitBuffer(QNetworkReply* reply, qint64 bytes)
{
    reply->setReadBufferSize(bytes);
}

bool take(QNetworkReply* reply, qint64 maxBytes, qint64& taken, QByteArray* answer)
{
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    if (announced.isValid() && announced.toLongLong() > maxBytes)
        return false;
    const qint64 available = reply->bytesAvailable();
    // With maxBytes 100 and 90 already taken, 10 more bytes pass and 11 are refused unread.
    if (taken + available > maxBytes)
        return false;
    const QByteArray bytes = reply->read(available);
    taken += bytes.size();
    if (answer)
        *answer += bytes;
    return true;
}

} // namespace AnswerBound

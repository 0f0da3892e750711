#pragma once
// The calls into the program that only read what it holds and change nothing. Inside another flow's
// wait a script may still look (the picture's parameters, whether a control is enabled): looking holds
// nothing and changes nothing the flow works on. Every other method call is a call into the program.

class QObject;
class QString;

namespace ZYX_zox2 {

// Whether the method of that name on the object is one of the reads.
bool isScriptRead(const QObject* object, const QString& method);

} // namespace ZYX_zox2

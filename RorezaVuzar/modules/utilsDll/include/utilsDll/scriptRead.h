#pragma once
// ZYX_SCRIPT_READ, written before the return type of a slot or invokable method, marks it as one that only
// reads what the program holds: it changes nothing and waits for nothing (no event loop turned, no work
// started). An automation script may call it at any time, also inside another flow's wait, where every
// other call is refused. The mark is read from the method's meta data (its tag), where it is declared.
// moc takes the mark for part of the type when the type is int, long or double: there `[[nodiscard]]`
// stands between them (ZYX_SCRIPT_READ [[nodiscard]] int ...), fitting a call made only for its result.

#ifndef Q_MOC_RUN
#define ZYX_SCRIPT_READ
#endif

class QMetaMethod;

namespace ZYX_zox2 {

// Whether the method's class marks it as a read (the calls a script may make inside another flow's wait).
bool isScriptRead(const QMetaMethod& method);

} // namespace ZYX_zox2

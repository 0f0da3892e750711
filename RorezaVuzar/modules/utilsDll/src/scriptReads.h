#pragma once
// The calls into the program that only read what it holds and change nothing. Inside another flow's
// wait a script may still look (the picture's parameters, whether a control is enabled): looking holds
// nothing and changes nothing the flow works on. A method is one when its class marks it with
// ZYX_SCRIPT_READ (utilsDll/scriptRead.h) where it is declared.

class QMetaMethod;

namespace ZYX_zox2 {

bool isScriptRead(const QMetaMethod& method);

} // namespace ZYX_zox2

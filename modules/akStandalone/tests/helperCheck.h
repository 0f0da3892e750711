#pragma once
// Checks inside a helper of the window tests that returns whether it did its job. A failed check says
// what failed and where, and the helper returns false: the test's own QVERIFY on the helper then stops
// the test there, in place of the next steps running on a window in a state nobody planned.

#include <QtGlobal>

#define ZYX_CHECK2(condition, message)                                                                   \
    do {                                                                                                  \
        if (!(condition)) {                                                                               \
            qWarning("%s:%d: %s failed. %s", __FILE__, __LINE__, #condition, message);                     \
            return false;                                                                                 \
        }                                                                                                 \
    } while (false)

#define ZYX_CHECK(condition) ZYX_CHECK2(condition, "")

#pragma once
// Which test function started a thread. A thread a test function leaves running may warn while a later
// function runs; the message is that earlier function's, and failing the one running would blame an
// innocent neighbour. The program's stand-in for QMetaMethod::invoke (through which QTest calls every test
// function, init and cleanup) notes the threads alive as each of them begins and ends.

#include <string>

namespace ZyxTest {

// Looks up Qt's own QMetaMethod::invoke (the program stops if it is missing).
void armTestFunctionThreads();

// The test function ("Class::function(tag)") that started the calling thread and has ended since, or empty:
// for the main thread, a thread started outside the test functions, one the running function started, and
// one the running class's initTestCase started for all its functions.
std::string endedStarterOfThisThread();

// The test function that ended last, "Class::function(tag)", or empty before the first.
std::string lastEndedTestFunction();

} // namespace ZyxTest

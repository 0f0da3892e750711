#pragma once
// Declaring the lines a test provokes on purpose. Every other warning, critical message or assertion line
// fails the test that runs when it comes (unexpectedMessages.cpp).

namespace ZyxTest {

// An assertion line of a check in the source file `file` (a path or a name alone) comes `times` more
// times in the running test. The line number is left out, so that an edit above a check keeps the
// declaration true.
void expectAssertion(const char* file, int times = 1);

} // namespace ZyxTest

#pragma once
// Declaring the lines a test provokes on purpose. Every other warning, critical message or assertion line
// fails the test that runs when it comes (unexpectedMessages.cpp).

namespace ZyxTest {

// The assertion line of the program's check at `file` (its name alone) and `line` comes once more.
void expectAssertion(const char* file, int line);

} // namespace ZyxTest

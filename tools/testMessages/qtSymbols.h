#pragma once
// The rail stands on functions of Qt found at run time, some of them outside Qt's public interface. Where
// one is missing the rail would judge nothing and every test would pass unseen: so the program stops at
// once, naming what it lacks.

namespace ZyxTest {

// The function of Qt with the (mangled) name `symbol`, `next` for the one after this program's own
// stand-in. Ends the program (status 2, a line on the error output saying `what` is missing) when there is
// none. ZYX_TEST_RAIL_HIDE=<symbol> hides one, so that a test can see the rail refuse to start.
void* qtFunction(const char* symbol, const char* what, bool next);

} // namespace ZyxTest

#pragma once
// Tests hold the program in a chosen step (the engine's read or render, the settings between the look
// at a name and its open), as a slow disk or a loaded machine holds it, for as long as a file they name
// in an environment variable exists (two minutes at the most). Test builds alone (ZYX_TESTS) build this
// and call it (ZYX_TEST_HOOKS): the program as shipped reads no such variable.

// Waits while the file that the environment variable names exists. While it waits, a file of the same
// name with ".held" appended exists too, so that a test knows the step is being held.
void holdWhileTestFileExists(const char* variable);

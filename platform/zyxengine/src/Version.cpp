/*
 * Reports the engine version as a string callers must not free.
 */
namespace Zyx {
const char* CorrectionEngineVersion() { return "2.0.0"; }
}

/*
 * Returns the framework's version as a string literal that nobody frees.
 */
namespace Zyx {
const char* FrameworkVersion() { return "2.0.0"; }
}

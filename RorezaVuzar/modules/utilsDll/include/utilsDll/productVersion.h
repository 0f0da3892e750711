#pragma once
// The product's version as the build defines it (the project's version in the top CMakeLists.txt):
// major, minor and revision name the release, the fourth number is the build number of that release.
// CMake writes the values into one source file of the build, so a new version rebuilds only that file.

namespace ZYX_zox2::ProductVersion {

extern const int kMajor;
extern const int kMinor;
extern const int kRevision;
extern const int kBuildNumber;

// Major, minor and revision: the about box and the analytics events show the release this way.
extern const char kReleaseText[];
// Major, minor, build number and a zero: the log, the reports, the update check and the usage statistics
// carry the build this way.
extern const char kBuildText[];

} // namespace ZYX_zox2::ProductVersion

#pragma once
// The product's folders as the program's shared library finds them, for plug-ins that run without
// Qt inside a host program: ZOX2_HOME stands for the home folder when it is set.
#include <string>

namespace ProductFolders {
// "<data home>/Zyx Labs/zox2/", ending with "/".
std::string data();
// The shared logger's folder, "<state home>/Zyx Orthix 2/log", without a trailing "/"; empty when
// there is no home folder.
std::string logs();
} // namespace ProductFolders

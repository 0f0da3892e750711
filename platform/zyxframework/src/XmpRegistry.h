#pragma once
// The metadata library's XMP namespace registries (exiv2's own and the XMP toolkit's beneath it) are
// process-wide and only grow: every namespace a packet declares stays registered after its reading, and
// both look namespaces up one by one, so each picture read makes every later reading dearer (a dozen
// pictures of 2,000 namespaces each made a camera JPEG's read thirty times slower), which a checking
// program fresh for each reading cannot see. So every use of the library's XMP in this process (a reading,
// a parse, an encoding for a save) holds a scope, one at a time, and the scope leaves the registries as the
// library's set-up made them: a reading costs what its own bytes cost.

#include <string>
#include <vector>

#include <exiv2/exiv2.hpp>

namespace Zyx {
namespace detail {

// A namespace a picture's XMP uses beyond the library's own (a property's, a field's or a qualifier's):
// kept with the picture, so that a save can register it again to write its properties. The library
// registers a namespace whose URI ends in neither '/' nor '#' with a '/' added, as its reading did.
struct XmpNamespace {
    std::string prefix;
    std::string uri;
};
using XmpNamespaces = std::vector<XmpNamespace>;

// The toolkit set up once per process, with its lock; exiv2 does the rest of its set-up on first use.
void InitializeXmpToolkit();

class XmpRegistryScope {
public:
    // Waits for any other thread's scope (a scope inside a scope of the same thread is part of it), then
    // registers namespaces (a picture's, for its save).
    explicit XmpRegistryScope(const XmpNamespaces& namespaces = {});
    // The outermost scope puts the registries back as the set-up left them.
    ~XmpRegistryScope();
    XmpRegistryScope(const XmpRegistryScope&) = delete;
    XmpRegistryScope& operator=(const XmpRegistryScope&) = delete;

    // The namespaces xmp's keys (their properties, fields and qualifiers) use beyond the library's own.
    XmpNamespaces namespacesOf(const Exiv2::XmpData& xmp) const;
};

// The namespaces the toolkit knows now, the library's own among them (for tests: it stays at the set-up's
// count between scopes).
size_t RegisteredXmpNamespaces();

} // namespace detail
} // namespace Zyx

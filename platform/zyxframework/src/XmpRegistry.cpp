#include "XmpRegistry.h"

#include <cctype>
#include <mutex>
#include <set>

#include "ZyxFramework/Logging.h"

namespace Zyx {
namespace detail {

namespace {

// The XMP toolkit is not thread-safe by itself: exiv2 calls this around its uses of it.
std::recursive_mutex g_toolkitMutex;

void xmpLock(void* data, bool lock)
{
    std::recursive_mutex* mutex = static_cast<std::recursive_mutex*>(data);
    if (lock)
        mutex->lock();
    else
        mutex->unlock();
}

// Held by a scope for its whole life; recursive, so that a scope may open inside another.
std::recursive_mutex g_scopeMutex;
int g_depth = 0;
bool g_initialized = false;
// The toolkit's namespaces right after its set-up (prefix to URI).
Exiv2::Dictionary g_ownNamespaces;

Exiv2::Dictionary toolkitNamespaces()
{
    // The library's own namespaces are registered with the toolkit on the way, as they are on set-up.
    Exiv2::Dictionary namespaces;
    Exiv2::XmpProperties::registeredNamespaces(namespaces);
    return namespaces;
}

void initializeLocked()
{
    Exiv2::XmpParser::initialize(xmpLock, &g_toolkitMutex);
    g_ownNamespaces = toolkitNamespaces();
    g_initialized = true;
}

// Back to the set-up's registries: exiv2's own registrations go, and the toolkit, which can only forget
// namespaces by ending, is ended and set up again when it holds more than its own.
void resetLocked()
{
    Exiv2::XmpProperties::unregisterNs();
    if (toolkitNamespaces().size() == g_ownNamespaces.size())
        return;
    Exiv2::XmpParser::terminate();
    initializeLocked();
}

bool prefixCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
}

// The prefixes of a key's path ("Xmp.p.Struct/q:Field[1]/?r:Qualifier"): its group's and each before a ':'.
void prefixesOf(const Exiv2::Xmpdatum& x, std::set<std::string>* prefixes)
{
    prefixes->insert(x.groupName());
    const std::string path = x.tagName();
    for (size_t colon = path.find(':'); colon != std::string::npos; colon = path.find(':', colon + 1)) {
        size_t start = colon;
        while (start > 0 && prefixCharacter(path[start - 1]) && path[start - 1] != '.')
            --start;
        if (start < colon)
            prefixes->insert(path.substr(start, colon - start));
    }
}

} // namespace

void InitializeXmpToolkit()
{
    std::lock_guard<std::recursive_mutex> lock(g_scopeMutex);
    if (!g_initialized)
        initializeLocked();
}

XmpRegistryScope::XmpRegistryScope(const XmpNamespaces& namespaces)
{
    g_scopeMutex.lock();
    ++g_depth;
    if (!g_initialized)
        initializeLocked();
    for (const XmpNamespace& n : namespaces) {
        try {
            Exiv2::XmpProperties::registerNs(n.uri, n.prefix);
        } catch (const std::exception& e) {
            Log("Exif", kLogLevelWarning, "The XMP namespace %s cannot be registered: %s", n.prefix.c_str(), e.what());
        }
    }
}

XmpRegistryScope::~XmpRegistryScope()
{
    if (--g_depth == 0) {
        try {
            resetLocked();
        } catch (const std::exception& e) {
            Log("Exif", kLogLevelWarning, "The XMP namespaces cannot be reset: %s", e.what());
        }
    }
    g_scopeMutex.unlock();
}

XmpNamespaces XmpRegistryScope::namespacesOf(const Exiv2::XmpData& xmp) const
{
    std::set<std::string> prefixes;
    for (const Exiv2::Xmpdatum& x : xmp)
        prefixesOf(x, &prefixes);
    XmpNamespaces out;
    if (prefixes.empty())
        return out;
    const Exiv2::Dictionary toolkit = toolkitNamespaces();
    for (const std::string& prefix : prefixes) {
        if (const Exiv2::XmpNsInfo* info = Exiv2::XmpProperties::lookupNsRegistry(Exiv2::XmpNsInfo::Prefix(prefix))) {
            out.push_back({prefix, info->ns_});
            continue;
        }
        const auto known = toolkit.find(prefix);
        const auto own = g_ownNamespaces.find(prefix);
        if (known != toolkit.end() && (own == g_ownNamespaces.end() || own->second != known->second))
            out.push_back({prefix, known->second});
    }
    return out;
}

size_t RegisteredXmpNamespaces()
{
    std::lock_guard<std::recursive_mutex> lock(g_scopeMutex);
    if (!g_initialized)
        initializeLocked();
    return toolkitNamespaces().size() + Exiv2::XmpProperties::nsRegistry_.size();
}

} // namespace detail
} // namespace Zyx

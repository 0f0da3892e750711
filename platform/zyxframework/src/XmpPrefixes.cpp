#include "XmpPrefixes.h"

#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Zyx {
namespace detail {

namespace {

const char kRdf[] = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
const char kMeta[] = "adobe:ns:meta/";

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isNameChar(char c)
{
    return !isSpace(c) && c != '=' && c != '>' && c != '/' && c != '<' && c != '"' && c != '\'';
}

// An attribute's value as the XML parser reads it: the namespace declarations' URIs are compared so.
std::string unescaped(const std::string& value)
{
    static const std::pair<const char*, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        bool replaced = false;
        for (const auto& e : kEntities) {
            if (value.compare(i, std::strlen(e.first), e.first) == 0) {
                out += e.second;
                i += std::strlen(e.first) - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += value[i];
    }
    return out;
}

struct Name {
    size_t at = 0;
    size_t end = 0;
};

// The prefixes in scope, each with what it is renamed to, the innermost binding last.
class Scope {
public:
    void open() { m_frames.push_back(m_order.size()); }
    bool close()
    {
        if (m_frames.empty())
            return false;
        for (size_t i = m_order.size(); i > m_frames.back(); --i)
            m_bindings[m_order[i - 1]].pop_back();
        m_order.resize(m_frames.back());
        m_frames.pop_back();
        return true;
    }
    void bind(const std::string& prefix, const std::string& renamed)
    {
        m_bindings[prefix].push_back(renamed);
        m_order.push_back(prefix);
    }
    // name ("dc:title") as renamed; as it stands without a prefix, or with one bound nowhere.
    std::string renamed(const std::string& name) const
    {
        const size_t colon = name.find(':');
        if (colon == std::string::npos)
            return name;
        const auto found = m_bindings.find(name.substr(0, colon));
        if (found == m_bindings.end() || found->second.empty())
            return name;
        return found->second.back() + name.substr(colon);
    }

private:
    std::unordered_map<std::string, std::vector<std::string>> m_bindings;
    std::vector<std::string> m_order;  // the prefixes bound, in order
    std::vector<size_t> m_frames;      // the bindings before each open element
};

} // namespace

XmpPrefixes::XmpPrefixes(KnownPrefix known, TakenPrefix taken) : m_known(known), m_taken(taken) {}

std::string XmpPrefixes::prefixFor(const std::string& uri, const std::string& wanted)
{
    // The packet's frame stays as it is written.
    if (uri == kRdf || uri == kMeta)
        return wanted;
    const auto found = m_prefixOfUri.find(uri);
    if (found != m_prefixOfUri.end())
        return found->second;
    std::string prefix = m_known(uri);
    if (prefix.empty()) {
        // Names beginning with "xml" are the markup's own.
        const std::string base = wanted.compare(0, 3, "xml") == 0 ? std::string("ns") : wanted;
        prefix = base;
        for (int n = 1; m_given.count(prefix) || m_taken(prefix) || prefix == "rdf" || prefix == "x"; ++n)
            prefix = base + std::to_string(n);
    }
    m_given.insert(prefix);
    m_prefixOfUri[uri] = prefix;
    return prefix;
}

bool XmpPrefixes::rename(const std::string& s, std::string* out)
{
    out->clear();
    out->reserve(s.size());
    Scope scope;
    size_t i = 0;
    while (i < s.size()) {
        const size_t lt = s.find('<', i);
        if (lt == std::string::npos) {
            out->append(s, i, std::string::npos);
            break;
        }
        out->append(s, i, lt - i);
        // Processing instructions, comments, character data and declarations go through as they are.
        static const std::pair<const char*, const char*> kVerbatim[] = {
            {"<?", "?>"}, {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<!", ">"}};
        bool verbatim = false;
        for (const auto& v : kVerbatim) {
            if (s.compare(lt, std::strlen(v.first), v.first) == 0) {
                const size_t end = s.find(v.second, lt + std::strlen(v.first));
                if (end == std::string::npos)
                    return false;
                i = end + std::strlen(v.second);
                out->append(s, lt, i - lt);
                verbatim = true;
                break;
            }
        }
        if (verbatim)
            continue;
        const bool closing = lt + 1 < s.size() && s[lt + 1] == '/';
        size_t p = lt + (closing ? 2 : 1);
        Name element{p, p};
        while (p < s.size() && isNameChar(s[p]))
            ++p;
        element.end = p;
        if (element.end == element.at)
            return false;
        if (closing) {
            while (p < s.size() && isSpace(s[p]))
                ++p;
            if (p >= s.size() || s[p] != '>')
                return false;
            *out += "</" + scope.renamed(s.substr(element.at, element.end - element.at));
            out->append(s, element.end, p + 1 - element.end);
            if (!scope.close())
                return false;
            i = p + 1;
            continue;
        }
        // The attributes: their names, and the namespaces they declare, before any name is renamed. The
        // element's bindings are its own: they go with its end (with it, when it is empty).
        scope.open();
        std::vector<Name> attributes;
        bool empty = false;
        for (;;) {
            while (p < s.size() && isSpace(s[p]))
                ++p;
            if (p >= s.size())
                return false;
            if (s[p] == '>')
                break;
            if (s.compare(p, 2, "/>") == 0) {
                empty = true;
                ++p;
                break;
            }
            Name attribute{p, p};
            while (p < s.size() && isNameChar(s[p]))
                ++p;
            attribute.end = p;
            while (p < s.size() && isSpace(s[p]))
                ++p;
            if (attribute.end == attribute.at || p >= s.size() || s[p] != '=')
                return false;
            ++p;
            while (p < s.size() && isSpace(s[p]))
                ++p;
            if (p >= s.size() || (s[p] != '"' && s[p] != '\''))
                return false;
            const size_t close = s.find(s[p], p + 1);
            if (close == std::string::npos)
                return false;
            const std::string name = s.substr(attribute.at, attribute.end - attribute.at);
            attributes.push_back(attribute);
            if (name.compare(0, 6, "xmlns:") == 0)
                scope.bind(name.substr(6), prefixFor(unescaped(s.substr(p + 1, close - p - 1)), name.substr(6)));
            p = close + 1;
        }
        size_t from = lt;
        const auto renameAt = [&](const Name& n, const std::string& renamed) {
            out->append(s, from, n.at - from);
            *out += renamed;
            from = n.end;
        };
        renameAt(element, scope.renamed(s.substr(element.at, element.end - element.at)));
        for (const Name& a : attributes) {
            const std::string name = s.substr(a.at, a.end - a.at);
            if (name.compare(0, 6, "xmlns:") != 0) {
                renameAt(a, scope.renamed(name));
                continue;
            }
            const std::string declared = scope.renamed(name.substr(6) + ":");
            renameAt(a, "xmlns:" + declared.substr(0, declared.size() - 1));
        }
        out->append(s, from, p + 1 - from);
        i = p + 1;
        if (empty)
            scope.close();
    }
    return true;
}

} // namespace detail
} // namespace Zyx

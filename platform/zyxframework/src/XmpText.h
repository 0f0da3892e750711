#pragma once
// An XMP packet as the text it came in, read by an XML reader (QXmlStreamReader: the encoding from the
// byte order mark or the declaration, UTF-16 included; namespaces by URI; character references and CDATA
// as their characters). A save changes a picture's packet in that text, property by property, so that
// whatever it does not change stays as it came: the prefixes, the layout, the padding, URIs as spelt.
// Used by the checking program's readers.

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QString>

namespace Zyx {
namespace detail {

// A property of the packet's top level: a child element of an rdf:Description, or an attribute of one.
struct XmpTextProperty {
    std::string uri;        // its namespace
    std::string name;       // its local name
    std::string qualified;  // as the packet writes it ("dc:title")
    bool attribute = false;
    // Whether it holds text alone (an attribute, or an element of text, character data and references).
    bool simple = false;
    std::string value;  // that text, when simple
};

class XmpText {
public:
    // False, with why, when packet is no well-formed XML the save can keep (a document type, an entity,
    // bytes its encoding does not hold, no rdf:RDF).
    bool read(const std::string& packet, std::string* why);

    const std::vector<XmpTextProperty>& properties() const { return m_properties; }
    // The property of uri and name, or -1.
    int find(const std::string& uri, const std::string& name) const;
    // Sets a simple property's text (escaped as its place needs); false when it is not simple or holds it.
    bool setValue(int property, const std::string& value);
    void erase(int property);
    bool erased(int property) const;
    // The property as an element that reads alone as it reads here: the namespaces its ancestors declare
    // declared on it (an attribute becomes an element of its text).
    std::string element(int property) const;
    // elements (as element() gives them) added in a description of their own at the end of the packet's
    // rdf:RDF.
    void add(const std::vector<std::string>& elements);
    // The packet's bytes, in the encoding it came in, the edits made; wrapper false leaves out the
    // xpacket processing instructions. Where nothing was edited, the bytes as they came.
    std::string bytes(bool wrapper = true) const;
    // The bytes of property as the packet encodes it.
    size_t encodedSize(int property) const;
    // Takes up to bytes of the padding before the packet's end (whitespace a packet holds for in-place
    // edits); returns how many it took.
    size_t shortenPadding(size_t bytes);

    // Whether one prefix names two namespaces in the packet (in two places): a reader that knows a
    // property by its prefix would read one's properties as the other's.
    bool prefixNamesTwoNamespaces() const { return m_prefixNamesTwo; }

    // A packet of its own holding elements, as a side file alone becomes the picture's packet.
    static std::string packetOf(const std::vector<std::string>& elements);

private:
    struct Span {
        int begin = 0;
        int end = 0;
    };
    struct Place {
        Span whole;    // the element, or the attribute with the space before it
        Span content;  // an element's text, or an attribute's value
        std::vector<std::pair<std::string, std::string>> scope;  // prefix, URI declared by its ancestors
        bool emptyTag = false;
    };
    std::string encode(const QString& text) const;
    QString rendered(bool wrapper) const;

    QString m_text;
    std::string m_bytes;
    std::string m_codec;
    std::string m_bom;  // the byte order mark it came with
    std::vector<XmpTextProperty> m_properties;
    std::vector<Place> m_places;
    int m_rdfEnd = -1;  // where the rdf:RDF's end tag begins (one empty tag: where it ends)
    bool m_rdfEmptyTag = false;  // the rdf:RDF is one empty tag
    QString m_rdfQualified;      // the rdf:RDF's name as the packet writes it
    QString m_addedToEmptyRdf;   // descriptions added inside an rdf:RDF that was one empty tag
    std::string m_about;
    std::vector<Span> m_wrapper;
    Span m_padding;
    // Edits by where they begin: the span they replace, and what with.
    std::map<int, std::pair<int, QString>> m_edits;
    int m_paddingTaken = 0;
    bool m_prefixNamesTwo = false;
    std::vector<bool> m_erased;
};

} // namespace detail
} // namespace Zyx

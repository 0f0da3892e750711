#include "XmpPrefixes.h"

#include <set>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace Zyx {
namespace detail {

namespace {

const char kRdf[] = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
const char kMeta[] = "adobe:ns:meta/";
const char kXml[] = "http://www.w3.org/XML/1998/namespace";

} // namespace

XmpPrefixes::XmpPrefixes(KnownPrefix known, TakenPrefix taken) : m_known(known), m_taken(taken) {}

std::string XmpPrefixes::prefixFor(const std::string& uri, const std::string& wanted)
{
    // The packet's frame keeps the prefixes every reader knows it by.
    if (uri == kRdf)
        return "rdf";
    if (uri == kMeta)
        return "x";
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

bool XmpPrefixes::rename(const std::string& packet, std::string* out)
{
    out->clear();
    // The reader finds the packet's encoding (a byte order mark, UTF-16, the declaration), resolves every
    // name to its namespace and every reference to its character; the packet is written again in UTF-8,
    // each name with its URI's prefix, declared where the packet declared the URI.
    QXmlStreamReader reader(QByteArray::fromRawData(packet.data(), int(packet.size())));
    QByteArray renamed;
    QXmlStreamWriter writer(&renamed);
    const auto prefixed = [&](const QStringRef& uri, const QStringRef& name, const QStringRef& prefix) {
        if (uri.isEmpty())
            return name.toString();
        if (uri == QLatin1String(kXml))
            return "xml:" + name;
        const std::string wanted = prefix.isEmpty() ? std::string("ns") : prefix.toString().toStdString();
        return QString::fromStdString(prefixFor(uri.toString().toStdString(), wanted)) + ':' + name;
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            writer.writeStartElement(prefixed(reader.namespaceUri(), reader.name(), reader.prefix()));
            // Declared on the element that declared them, once each (two prefixes of one URI become one).
            std::set<std::string> declared;
            for (const QXmlStreamNamespaceDeclaration& d : reader.namespaceDeclarations()) {
                if (d.namespaceUri().isEmpty())
                    continue;
                const std::string uri = d.namespaceUri().toString().toStdString();
                const std::string wanted = d.prefix().isEmpty() ? std::string("ns") : d.prefix().toString().toStdString();
                const std::string prefix = prefixFor(uri, wanted);
                if (declared.insert(prefix).second)
                    writer.writeNamespace(d.namespaceUri().toString(), QString::fromStdString(prefix));
            }
            for (const QXmlStreamAttribute& a : reader.attributes())
                writer.writeAttribute(prefixed(a.namespaceUri(), a.name(), a.prefix()), a.value().toString());
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                              reader.processingInstructionData().toString());
            break;
        case QXmlStreamReader::Comment:
            writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // Left to the library as the packet stands, which then says what it makes of it.
            return false;
        default:
            break;
        }
    }
    if (reader.hasError())
        return false;
    *out = renamed.toStdString();
    return true;
}

} // namespace detail
} // namespace Zyx

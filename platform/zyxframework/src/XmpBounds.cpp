#include "XmpBounds.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

namespace Zyx {
namespace detail {

bool XmpWithinBounds(const std::string& packet, std::string* reason)
{
    if (packet.size() > kMaxXmpBytes) {
        *reason = "it holds " + std::to_string(packet.size()) + " bytes, more than " + std::to_string(kMaxXmpBytes);
        return false;
    }
    // Counted as an XML reader reads it (its encoding, character data and references as text): every
    // element and every attribute or namespace declaration is a node; all but the items of arrays (rdf:li)
    // are looked up among their siblings.
    static const QString kRdf = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
    size_t properties = 0;
    size_t nodes = 0;
    QXmlStreamReader reader(QByteArray::fromRawData(packet.data(), int(packet.size())));
    while (!reader.atEnd() && properties <= kMaxXmpProperties && nodes <= kMaxXmpNodes) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        ++nodes;
        if (reader.name() != QLatin1String("li") || reader.namespaceUri() != kRdf)
            ++properties;
        const size_t attributes = size_t(reader.attributes().size() + reader.namespaceDeclarations().size());
        nodes += attributes;
        properties += attributes;
    }
    if (properties > kMaxXmpProperties) {
        *reason = "it holds " + std::to_string(properties) + " properties, more than "
            + std::to_string(kMaxXmpProperties);
        return false;
    }
    if (nodes > kMaxXmpNodes) {
        *reason = "it holds " + std::to_string(nodes) + " items, more than " + std::to_string(kMaxXmpNodes);
        return false;
    }
    if (reader.hasError()) {
        *reason = "it is not well-formed XML (" + reader.errorString().toStdString() + ")";
        return false;
    }
    return true;
}

} // namespace detail
} // namespace Zyx

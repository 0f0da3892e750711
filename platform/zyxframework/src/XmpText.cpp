/*
 * Decodes an XMP packet to text, finds its properties with their positions, and writes it back
 * with edits spliced in, so that whatever no edit covers keeps its bytes. Reading fills the
 * properties and their places as parallel lists, sharing one index. Setting, erasing, adding and
 * shortening the padding only record replacements, keyed by offset in the text as read, so one
 * edit never shifts another. Rendering applies them in order and the result is encoded as the
 * packet was. Added elements become properties only when the written packet is read again.
 */
#include "XmpText.h"

#include <algorithm>
#include <map>

#include <QByteArray>
#include <QTextCodec>
#include <QXmlStreamReader>

namespace Zyx {
namespace detail {

namespace {

const QString kRdfNamespace = QStringLiteral("http://www.w3.org/1999/02/22-rdf-syntax-ns#");
const QString kXmlNamespace = QStringLiteral("http://www.w3.org/XML/1998/namespace");

// The encoding of an XML document's bytes as an XML reader finds it: a byte order mark, UTF-16 without
// one by its first character, else the declaration's, else UTF-8. bom gets the mark's bytes.
QTextCodec* codecOf(const QByteArray& bytes, std::string* bom, std::string* why)
{
    // The size is given because some marks hold zero bytes, at which a C string would end.
    struct Mark {
        const char* bytes;
        int size;
        const char* codec;
    };
    // UTF-32LE stands before UTF-16LE, whose mark ff fe is also the start of the longer one.
    static const Mark kMarks[] = {{"\x00\x00\xfe\xff", 4, "UTF-32BE"}, {"\xff\xfe\x00\x00", 4, "UTF-32LE"},
                                  {"\xef\xbb\xbf", 3, "UTF-8"},       {"\xfe\xff", 2, "UTF-16BE"},
                                  {"\xff\xfe", 2, "UTF-16LE"}};
    for (const Mark& mark : kMarks) {
        if (bytes.startsWith(QByteArray(mark.bytes, mark.size))) {
            *bom = std::string(mark.bytes, size_t(mark.size));
            return QTextCodec::codecForName(mark.codec);
        }
    }
    bom->clear();
    // Without a mark the first character must be '<'. The four-byte forms are tried first: "<"
    // followed by three zeros would also pass the UTF-16LE test below.
    if (bytes.startsWith(QByteArray("\0\0\0<", 4)))
        return QTextCodec::codecForName("UTF-32BE");
    if (bytes.startsWith(QByteArray("<\0\0\0", 4)))
        return QTextCodec::codecForName("UTF-32LE");
    if (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] != '\0')
        return QTextCodec::codecForName("UTF-16BE");
    if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0')
        return QTextCodec::codecForName("UTF-16LE");
    // One token is enough, as an XML declaration can only stand at the very start.
    QXmlStreamReader declaration(bytes);
    declaration.readNext();
    const QString named = declaration.documentEncoding().toString();
    if (named.isEmpty())
        return QTextCodec::codecForName("UTF-8");
    QTextCodec* codec = QTextCodec::codecForName(named.toLatin1());
    // The null codec returned here makes read fail with this reason.
    if (!codec)
        *why = "its encoding " + named.toStdString() + " is not known";
    return codec;
}

// '>' is escaped everywhere, so "]]>" cannot arise in text. A carriage return is always written as
// a reference, since an XML reader turns a raw one into a line feed.
QString escaped(const QString& value, bool attribute)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '"': out += attribute ? QLatin1String("&quot;") : QLatin1String("\""); break;
        // An attribute's line breaks and tabs are read as spaces unless written as references.
        case '\n': out += attribute ? QLatin1String("&#xA;") : QLatin1String("\n"); break;
        case '\r': out += QLatin1String("&#xD;"); break;
        case '\t': out += attribute ? QLatin1String("&#x9;") : QLatin1String("\t"); break;
        default: out += c;
        }
    }
    return out;
}

// Starts with a space, so that it can be put directly after an element's name.
QString declaration(const std::string& prefix, const std::string& uri)
{
    return (prefix.empty() ? QStringLiteral(" xmlns=\"") : " xmlns:" + QString::fromStdString(prefix) + "=\"")
        + escaped(QString::fromStdString(uri), true) + QLatin1Char('"');
}

// XML's four whitespace characters and no others; QChar::isSpace would also accept such as the
// no-break space.
bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Where each attribute of the start tag at text[begin, end) is: its name, the space before it to the
// closing quote, and its value between the quotes. The reader has found the tag well-formed.
struct AttributeSpan {
    // Ends are one past the last character: for ' a="1"' starting at 10, space is 10, valueBegin
    // 14, valueEnd 15 and end 16.
    int space, end, valueBegin, valueEnd;
};
// Keyed by the name as written, prefix included; namespace declarations are listed too.
std::map<QString, AttributeSpan> attributeSpans(const QString& text, int begin, int end)
{
    std::map<QString, AttributeSpan> out;
    int p = begin + 1;
    while (p < end && !isSpace(text[p]) && text[p] != QLatin1Char('>') && text[p] != QLatin1Char('/'))
        ++p;
    for (;;) {
        const int space = p;
        while (p < end && isSpace(text[p]))
            ++p;
        if (p >= end || text[p] == QLatin1Char('>') || text[p] == QLatin1Char('/'))
            break;
        const int name = p;
        while (p < end && !isSpace(text[p]) && text[p] != QLatin1Char('='))
            ++p;
        const QString qualified = text.mid(name, p - name);
        while (p < end && text[p] != QLatin1Char('"') && text[p] != QLatin1Char('\''))
            ++p;
        if (p >= end)
            break;
        // The value ends at the same kind of quote that opened it, so the other kind, '>' or '/'
        // within it ends nothing.
        const int close = text.indexOf(text[p], p + 1);
        if (close < 0 || close >= end)
            break;
        out[qualified] = {space, close + 1, p + 1, close};
        p = close + 1;
    }
    return out;
}

} // namespace

// Everything held before, edits included, is dropped first, so packet must not refer to this
// object's own bytes. After false the object is only partly filled and its erased flags are not
// sized: read again before using it.
bool XmpText::read(const std::string& packet, std::string* why)
{
    *this = XmpText();
    m_bytes = packet;
    const QByteArray bytes = QByteArray::fromRawData(packet.data(), int(packet.size()));
    QTextCodec* codec = codecOf(bytes, &m_bom, why);
    if (!codec)
        return false;
    m_codec = codec->name().toStdString();
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    m_text = codec->toUnicode(bytes.constData() + m_bom.size(), bytes.size() - int(m_bom.size()), &state);
    // The text must encode to exactly the packet's bytes. An edited packet is encoded anew as a
    // whole, so without this the parts no edit touched could come out changed.
    if (state.invalidChars > 0 || encode(m_text) != packet) {
        *why = "it holds bytes that are not " + m_codec;
        return false;
    }

    // One entry for each element now open, the root first; declared holds only what the element
    // itself declares.
    struct Open {
        QString uri, name;
        int place = -1;  // its property's, when it is one
        bool rdf = false, description = false;
        std::vector<std::pair<std::string, std::string>> declared;
    };
    std::vector<Open> open;
    std::map<std::string, std::string> prefixes;  // the first URI each prefix names
    // Reading the decoded text rather than the bytes makes the reader's offsets positions in
    // m_text.
    QXmlStreamReader reader(m_text);
    int last = 0;
    bool emptyTag = false;  // the last token began an element written as one empty tag
    int spaceBegin = -1;    // where the whitespace outside the root that runs up to this token began
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // A token begins where the last one ended, but text ends only at the '<' after it, which the
        // reader has taken by then: markup begins at its '<'. An empty tag's end is in the tag.
        int begin = last;
        const bool markup = token == QXmlStreamReader::StartElement || token == QXmlStreamReader::ProcessingInstruction
            || token == QXmlStreamReader::Comment || (token == QXmlStreamReader::EndElement && !emptyTag)
            || (token == QXmlStreamReader::Characters && reader.isCDATA());
        // In "<a>xy</a>" the text token ends at 6, past the '<' at 5; the end tag is moved back to
        // 5, so the content is 3 to 5.
        if (markup && begin > 0 && begin < m_text.size() && m_text[begin] != QLatin1Char('<') && m_text[begin - 1] == QLatin1Char('<'))
            --begin;
        last = int(reader.characterOffset());
        // Must be taken before emptyTag is set for this token: the reader reports an empty tag as
        // a start and then an end at the same offset.
        const bool endOfEmptyTag = token == QXmlStreamReader::EndElement && emptyTag;
        emptyTag = token == QXmlStreamReader::StartElement && m_text.midRef(last - 2, 2) == QLatin1String("/>");
        if (token == QXmlStreamReader::DTD) {
            *why = "it declares a document type";
            return false;
        }
        if (token == QXmlStreamReader::EntityReference) {
            *why = "it refers to an entity";
            return false;
        }
        if (token == QXmlStreamReader::Characters && open.empty() && reader.isWhitespace()) {
            // The first position is kept while whitespace follows whitespace; any other token
            // resets it below.
            if (spaceBegin < 0)
                spaceBegin = begin;
            continue;
        }
        if (token == QXmlStreamReader::ProcessingInstruction && reader.processingInstructionTarget() == QLatin1String("xpacket")) {
            m_wrapper.push_back({begin, last});
            // Only whitespace standing directly before the closing xpacket instruction counts as
            // padding.
            if (reader.processingInstructionData().trimmed().startsWith(QLatin1String("end")) && spaceBegin >= 0)
                m_padding = {spaceBegin, begin};
        }
        spaceBegin = -1;
        // Text goes to the innermost element alone, and is appended because a comment or CDATA
        // section splits it into several tokens.
        if (token == QXmlStreamReader::Characters) {
            if (!open.empty() && open.back().place >= 0)
                m_properties[size_t(open.back().place)].value += reader.text().toString().toStdString();
            continue;
        }
        if (token == QXmlStreamReader::StartElement) {
            Open o;
            o.uri = reader.namespaceUri().toString();
            o.name = reader.name().toString();
            for (const QXmlStreamNamespaceDeclaration& d : reader.namespaceDeclarations()) {
                o.declared.emplace_back(d.prefix().toString().toStdString(), d.namespaceUri().toString().toStdString());
                // emplace leaves an earlier binding in place, so a prefix is compared with the
                // first URI it had anywhere in the packet, even where the two scopes never meet.
                const auto bound = prefixes.emplace(o.declared.back().first, o.declared.back().second);
                m_prefixNamesTwo = m_prefixNamesTwo || bound.first->second != o.declared.back().second;
            }
            Open* parent = open.empty() ? nullptr : &open.back();
            o.rdf = o.uri == kRdfNamespace && o.name == QLatin1String("RDF");
            // The first RDF element's name as written, which add needs to close it when it is an
            // empty tag.
            if (o.rdf && m_rdfEnd < 0)
                m_rdfQualified = reader.qualifiedName().toString();
            o.description = parent && parent->rdf && o.uri == kRdfNamespace && o.name == QLatin1String("Description");
            // Any child element makes a property structured, and setValue then refuses it.
            if (parent && parent->place >= 0)
                m_properties[size_t(parent->place)].simple = false;
            if (parent && parent->description) {
                // Its namespaces are those its ancestors declare, and its own.
                std::map<std::string, std::string> scope;
                // Outermost first, so that a nearer declaration of the same prefix replaces a
                // farther one.
                for (const Open& a : open)
                    for (const auto& d : a.declared)
                        scope[d.first] = d.second;
                // The element's own tag already carries these; element would otherwise declare a
                // prefix twice, which is not well-formed.
                for (const auto& d : o.declared)
                    scope.erase(d.first);
                Place place;
                // The two ends stay -1 until the element's end tag is met.
                place.whole = {begin, -1};
                place.content = {last, -1};
                place.scope.assign(scope.begin(), scope.end());
                place.emptyTag = emptyTag;
                XmpTextProperty p;
                p.uri = o.uri.toStdString();
                p.name = o.name.toStdString();
                p.qualified = reader.qualifiedName().toString().toStdString();
                // Only xml: attributes, such as xml:lang, leave a property simple; one like
                // rdf:resource or rdf:parseType gives it another meaning than its text.
                p.simple = !place.emptyTag;
                for (const QXmlStreamAttribute& a : reader.attributes())
                    p.simple = p.simple && a.namespaceUri() == kXmlNamespace;
                o.place = int(m_places.size());
                m_places.push_back(place);
                m_properties.push_back(p);
            }
            if (o.description) {
                // The first description with a non-empty rdf:about decides; add writes its
                // description about the same resource.
                if (m_about.empty())
                    m_about = reader.attributes().value(kRdfNamespace, QStringLiteral("about")).toString().toStdString();
                // The reader knows the attributes' namespaces but not their positions, so the two
                // lists are joined by qualified name.
                const std::map<QString, AttributeSpan> spans = attributeSpans(m_text, begin, last);
                for (const QXmlStreamAttribute& a : reader.attributes()) {
                    const auto span = spans.find(a.qualifiedName().toString());
                    if (a.namespaceUri().isEmpty() || a.namespaceUri() == kRdfNamespace || a.namespaceUri() == kXmlNamespace || span == spans.end())
                        continue;
                    Place place;
                    // Starts at the space before the name, so erasing the attribute leaves a
                    // well-formed tag.
                    place.whole = {span->second.space, span->second.end};
                    place.content = {span->second.valueBegin, span->second.valueEnd};
                    place.scope = {{a.prefix().toString().toStdString(), a.namespaceUri().toString().toStdString()}};
                    XmpTextProperty p;
                    p.uri = a.namespaceUri().toString().toStdString();
                    p.name = a.name().toString().toStdString();
                    p.qualified = a.qualifiedName().toString().toStdString();
                    p.attribute = true;
                    p.simple = true;
                    p.value = a.value().toString().toStdString();
                    m_places.push_back(place);
                    m_properties.push_back(p);
                }
            }
            open.push_back(o);
            continue;
        }
        if (token == QXmlStreamReader::EndElement && !open.empty()) {
            const Open& o = open.back();
            if (o.place >= 0) {
                m_places[size_t(o.place)].whole.end = last;
                // The content stops where the end tag begins, while the whole runs past it.
                m_places[size_t(o.place)].content.end = begin;
            }
            if (o.rdf && m_rdfEnd < 0) {
                // For an empty tag this is the position just after its "/>", which add relies on.
                m_rdfEnd = begin;
                m_rdfEmptyTag = endOfEmptyTag;
            }
            open.pop_back();
        }
    }
    // Errors end the loop as the end of the text does, so they are told apart here.
    if (reader.hasError()) {
        *why = "it is not well-formed XML (" + reader.errorString().toStdString() + ")";
        return false;
    }
    // Without an RDF element add would have no place to insert at.
    if (m_rdfEnd < 0) {
        *why = "it holds no RDF";
        return false;
    }
    m_erased.assign(m_properties.size(), false);
    return true;
}

// The first match in document order, or -1. Erased properties are passed over, which is what ends
// the callers' loops that find and erase until nothing is left.
int XmpText::find(const std::string& uri, const std::string& name) const
{
    for (size_t i = 0; i < m_properties.size(); ++i) {
        if (!m_erased[i] && m_properties[i].uri == uri && m_properties[i].name == name)
            return int(i);
    }
    return -1;
}

// True only when something changed: a structured or erased property, or one already holding the
// value, is left alone.
bool XmpText::setValue(int property, const std::string& value)
{
    XmpTextProperty& p = m_properties[size_t(property)];
    if (!p.simple || m_erased[size_t(property)] || p.value == value)
        return false;
    const Span& content = m_places[size_t(property)].content;
    // Only the content is replaced, so the tag and its xml:lang stay. Setting the value again
    // overwrites the same entry.
    m_edits[content.begin] = {content.end, escaped(QString::fromStdString(value), p.attribute)};
    p.value = value;
    return true;
}

// The entry stays in the list, so the indexes of the others hold while a caller loops.
void XmpText::erase(int property)
{
    const Span& whole = m_places[size_t(property)].whole;
    // Edits inside the span go, as their text does; one beginning exactly at its end belongs to
    // what follows and is kept.
    m_edits.erase(m_edits.lower_bound(whole.begin), m_edits.lower_bound(whole.end));
    m_edits[whole.begin] = {whole.end, QString()};
    m_erased[size_t(property)] = true;
}

bool XmpText::erased(int property) const
{
    return m_erased[size_t(property)];
}

// The property as an element in UTF-8 that declares the prefixes it inherited, so that it can
// stand in another packet whatever that one's encoding or prefixes.
std::string XmpText::element(int property) const
{
    const XmpTextProperty& p = m_properties[size_t(property)];
    const Place& place = m_places[size_t(property)];
    QString declarations;
    for (const auto& d : place.scope)
        declarations += declaration(d.first, d.second);
    const QString qualified = QString::fromStdString(p.qualified);
    // An attribute tiff:Make="X" becomes <tiff:Make>X</tiff:Make> with its declaration in the
    // start tag.
    if (p.attribute)
        return ('<' + qualified + declarations + '>' + escaped(QString::fromStdString(p.value), false) + "</" + qualified
                + '>')
            .toStdString();
    QString text = m_text.mid(place.whole.begin, place.whole.end - place.whole.begin);
    // After '<' and the name: for tiff:Make, of 9 characters, at 10.
    text.insert(1 + qualified.size(), declarations);
    return text.toStdString();
}

// Puts all elements into one new description at the end of the RDF. It declares rdf itself, as the
// packet may use another prefix for that namespace; the elements must likewise declare their own.
void XmpText::add(const std::vector<std::string>& elements)
{
    if (elements.empty())
        return;
    QString description = "<rdf:Description rdf:about=\"" + escaped(QString::fromStdString(m_about), true)
        + "\" xmlns:rdf=\"" + kRdfNamespace + "\">";
    for (const std::string& e : elements)
        description += QString::fromStdString(e);
    description += QLatin1String("</rdf:Description>");
    if (m_rdfEmptyTag) {
        // <rdf:RDF .../> has no inside until its tag is opened and closed around what is added.
        m_addedToEmptyRdf += description;
        // Replaces the "/>". A further call overwrites this edit, hence the text gathered over all
        // calls.
        m_edits[m_rdfEnd - 2] = {m_rdfEnd, '>' + m_addedToEmptyRdf + "</" + m_rdfQualified + '>'};
        return;
    }
    auto& edit = m_edits[m_rdfEnd];
    // A new entry starts with end 0; setting it to its own start makes the edit a pure insertion,
    // to which later calls append.
    if (edit.first < m_rdfEnd)
        edit.first = m_rdfEnd;
    edit.second += description;
}

QString XmpText::rendered(bool wrapper) const
{
    // A copy, so that leaving out the wrapper once does not become a lasting edit.
    std::map<int, std::pair<int, QString>> edits = m_edits;
    if (!wrapper) {
        for (const Span& s : m_wrapper)
            edits[s.begin] = {s.end, QString()};
    }
    QString out;
    out.reserve(m_text.size());
    int at = 0;
    for (const auto& e : edits) {
        // An edit starting inside a span already replaced is dropped. With "66" at 3 to 5 replaced
        // by "1", "<a>66</a>" gives "<a>", "1", then the rest from 5.
        if (e.first < at)
            continue;
        out += m_text.midRef(at, e.first - at);
        out += e.second.second;
        at = e.second.first;
    }
    out += m_text.midRef(at);
    return out;
}

std::string XmpText::bytes(bool wrapper) const
{
    // With nothing to change, the very bytes read are returned.
    if (m_edits.empty() && wrapper)
        return m_bytes;
    return encode(rendered(wrapper));
}

std::string XmpText::encode(const QString& text) const
{
    QTextCodec* codec = QTextCodec::codecForName(QByteArray::fromStdString(m_codec));
    // A character the packet's encoding lacks (one a side file brought into a Latin-1 packet) is written
    // as a character reference, which reads as the character in text and in an attribute's value, where
    // values stand; the codec would write "?" in its place.
    QString held;
    const QString* source = &text;
    if (!codec->canEncode(text)) {
        held.reserve(text.size());
        for (int i = 0; i < text.size(); ++i) {
            // A surrogate pair is one character and needs one reference: U+1F600 gives &#x1f600;,
            // not two halves.
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
            const QString one = text.mid(i, pair ? 2 : 1);
            const uint code = pair ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
            held += codec->canEncode(one) ? one : QStringLiteral("&#x%1;").arg(code, 0, 16);
            i += pair ? 1 : 0;
        }
        source = &held;
    }
    // The codec writes no mark of its own; the packet's, if it had one, is put back below.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QByteArray encoded = codec->fromUnicode(source->constData(), source->size(), &state);
    return m_bom + encoded.toStdString();
}

size_t XmpText::encodedSize(int property) const
{
    const Span& whole = m_places[size_t(property)].whole;
    // encode puts the byte order mark before every result, so it is taken off again. The size is
    // that of the property as read, without edits.
    return encode(m_text.mid(whole.begin, whole.end - whole.begin)).size() - m_bom.size();
}

// Returns the bytes given up: fewer than asked when the padding runs out, slightly more when
// rounding up to whole characters.
size_t XmpText::shortenPadding(size_t bytes)
{
    if (m_padding.begin < 0)
        return 0;
    const size_t unit = std::max<size_t>(1, encode(QStringLiteral(" ")).size() - m_bom.size());
    const int available = m_padding.end - m_padding.begin - m_paddingTaken;
    // In UTF-16 a space takes 2 bytes, so 5 bytes asked for take (5 + 1) / 2 = 3 characters and
    // return 6.
    const int taken = int(std::min<size_t>(size_t(available), (bytes + unit - 1) / unit));
    if (taken <= 0)
        return 0;
    m_paddingTaken += taken;
    // One edit covers all that was taken so far, growing from the padding's start with each call.
    m_edits[m_padding.begin] = {m_padding.begin + m_paddingTaken, QString()};
    return size_t(taken) * unit;
}

// A UTF-8 packet without padding around elements that declare their own prefixes, as element gives
// them.
std::string XmpText::packetOf(const std::vector<std::string>& elements)
{
    std::string out = "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\""
        + kRdfNamespace.toStdString() + "\"><rdf:Description rdf:about=\"\">";
    for (const std::string& e : elements)
        out += e;
    return out + "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

} // namespace detail
} // namespace Zyx

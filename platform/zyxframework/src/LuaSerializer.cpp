/*
 * Turns a Value into Lua source of the form "name = value" and reads such text back. Write checks
 * the name and lets writeValue recurse through arrays and dictionaries; Read runs a Reader, which
 * descends through readValue and readTable and must use up the whole text. Both directions share
 * conventions that have to change together: a marker comment tells an empty array from an empty
 * dictionary, a finite double carries a point or an exponent, and NaN and infinity have spellings
 * of their own. Failures leave their message in m_lastError.
 */
#include "ZyxFramework/LuaSerializer.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace Zyx {

namespace {

// Written between the braces of an empty array, because a bare {} is read back as a dictionary. To
// Lua itself it is just a comment.
const char kEmptyArrayMarker[] = "--[[array]]";
// Bounds the reader's recursion. The depth grows by one per enclosing table, so a value inside 256
// tables is still read and one inside 257 is refused.
constexpr int kMaxDepth = 256;

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameChar(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9');
}

bool isKeyword(const std::string& s)
{
    static const char* const keywords[] = {"and", "break", "do", "else", "elseif", "end", "false", "for",
                                           "function", "goto", "if", "in", "local", "nil", "not", "or",
                                           "repeat", "return", "then", "true", "until", "while"};
    for (const char* k : keywords) {
        if (s == k)
            return true;
    }
    return false;
}

// True when s can stand bare as a variable or a table key. The empty text, "2x", "a-b" and "end"
// cannot, the last because it is reserved.
bool isLuaName(const std::string& s)
{
    if (s.empty() || !isNameStart(s[0]))
        return false;
    for (char c : s) {
        if (!isNameChar(c))
            return false;
    }
    return !isKeyword(s);
}

void writeString(const std::string& s, std::string& out)
{
    out += '"';
    for (size_t i = 0; i < s.size(); ++i) {
        // Where char is signed, a byte such as 0xE9 would be negative and spoil the comparisons
        // and the digit arithmetic below.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Everything outside printable ASCII becomes one decimal escape per byte, so the
            // output is plain ASCII: byte 7 gives \007 and byte 0xE9 gives \233.
            if (c < 0x20 || c >= 0x7f) {
                // Three digits always, so a following digit cannot join the escape.
                char buf[8];
                buf[0] = '\\';
                buf[1] = static_cast<char>('0' + c / 100);
                buf[2] = static_cast<char>('0' + (c / 10) % 10);
                buf[3] = static_cast<char>('0' + c % 10);
                out.append(buf, 4);
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

void writeDouble(double v, std::string& out)
{
    // Lua has no literal for NaN or infinity; the "nan" and "inf" of to_chars would be read there
    // as variable names.
    if (std::isnan(v)) {
        out += "(0/0)";
        return;
    }
    if (std::isinf(v)) {
        out += v > 0 ? "math.huge" : "-math.huge";
        return;
    }
    char buf[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // whatever the locale.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::string text(buf, res.ptr);
    // Keeps a whole double from coming back as an integer: 3.0 prints as "3" and gets ".0", while
    // "1e+20" already has its exponent.
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    out += text;
}

bool isScalar(const Value& v)
{
    return !v.IsArray() && !v.IsDictionary();
}

// The caller has already written whatever precedes the value on its line, so only inner lines and
// the closing brace are padded here, with two blanks per level of indent.
void writeValue(const Value& v, bool multiLine, int indent, std::string& out)
{
    switch (v.GetType()) {
    case kValueTypeInvalid:
        out += "nil";
        return;
    case kValueTypeBool:
        out += v.AsBool() ? "true" : "false";
        return;
    case kValueTypeInt:
        out += std::to_string(v.AsInt64());
        return;
    case kValueTypeDouble:
        writeDouble(v.AsDouble(), out);
        return;
    case kValueTypeString:
        writeString(v.AsString(), out);
        return;
    case kValueTypeArray: {
        const ValueArray& a = v.AsValueArray();
        if (a.IsEmpty()) {
            out += "{ ";
            out += kEmptyArrayMarker;
            out += " }";
            return;
        }
        bool flat = !multiLine;
        if (multiLine) {
            flat = true;
            // An array of scalars stays on one line even in multi-line mode: { 1, 2, 3 }. One
            // array or dictionary among the elements, even an empty one, puts each element on its
            // own line.
            for (const Value& e : a)
                flat = flat && isScalar(e);
        }
        if (flat) {
            out += "{ ";
            bool first = true;
            for (const Value& e : a) {
                if (!first)
                    out += ", ";
                first = false;
                writeValue(e, multiLine, indent + 1, out);
            }
            out += " }";
        } else {
            out += "{\n";
            for (const Value& e : a) {
                out.append(static_cast<size_t>(indent + 1) * 2, ' ');
                writeValue(e, multiLine, indent + 1, out);
                // The last element gets a comma too; both Lua and readTable accept it before the
                // closing brace.
                out += ",\n";
            }
            out.append(static_cast<size_t>(indent) * 2, ' ');
            out += "}";
        }
        return;
    }
    case kValueTypeDictionary: {
        const Dictionary& d = v.AsDictionary();
        if (d.IsEmpty()) {
            out += "{}";
            return;
        }
        out += multiLine ? "{\n" : "{ ";
        bool first = true;
        for (const auto& entry : d.Entries()) {
            if (multiLine) {
                out.append(static_cast<size_t>(indent + 1) * 2, ' ');
            } else if (!first) {
                out += ", ";
            }
            first = false;
            // Keys that are no Lua names are bracketed and quoted: size stays bare, "end" and "my
            // key" become ["end"] and ["my key"].
            if (isLuaName(entry.first)) {
                out += entry.first;
            } else {
                out += '[';
                writeString(entry.first, out);
                out += ']';
            }
            out += " = ";
            writeValue(entry.second, multiLine, indent + 1, out);
            if (multiLine)
                out += ",\n";
        }
        if (multiLine) {
            out.append(static_cast<size_t>(indent) * 2, ' ');
            out += "}";
        } else {
            out += " }";
        }
        return;
    }
    }
}

// Recursive-descent reader of the subset of Lua that the writer produces (and hand edits of it).
class Reader {
public:
    // Only a reference to the text is kept, so the text must outlive the reader.
    explicit Reader(const std::string& text) : m_s(text) {}

    // Accepts an optional "local", the expected name, "=", one value and an optional semicolon,
    // with blanks and comments between them. When other text follows the value the result is false
    // although *out has already been set.
    bool readAssignment(const std::string& name, Value* out)
    {
        skipSpace();
        std::string got;
        if (!readName(&got))
            return fail("expected a name");
        if (got == "local") {
            skipSpace();
            if (!readName(&got))
                return fail("expected a name");
        }
        if (got != name)
            return fail("the text assigns '" + got + "', not '" + name + "'");
        skipSpace();
        if (!eat('='))
            return fail("expected '='");
        if (!readValue(out, 0))
            return false;
        skipSpace();
        eat(';');
        skipSpace();
        if (m_pos != m_s.size())
            return fail("unexpected text after the value");
        return true;
    }

    const std::string& error() const { return m_error; }

private:
    // Returns false so that callers can fail and return in one statement. The first message wins,
    // since it comes from the innermost place, and the offset is where reading had got to.
    bool fail(const std::string& why)
    {
        if (m_error.empty())
            m_error = why + " at offset " + std::to_string(m_pos);
        return false;
    }

    bool atEnd() const { return m_pos >= m_s.size(); }
    // Gives NUL past the end instead of reading there. A NUL can also occur in the text itself,
    // which is why callers check atEnd() as well.
    char peek(size_t ahead = 0) const { return m_pos + ahead < m_s.size() ? m_s[m_pos + ahead] : '\0'; }
    bool eat(char c)
    {
        if (peek() == c && !atEnd()) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Takes w only as a whole word: "nil" does not match the start of "nilly". w must not be
    // empty, because its last character is examined.
    bool eatWord(const char* w)
    {
        const size_t n = std::strlen(w);
        if (m_s.compare(m_pos, n, w) != 0)
            return false;
        if (m_pos + n < m_s.size() && isNameChar(m_s[m_pos + n]) && isNameChar(w[n - 1]))
            return false;
        m_pos += n;
        return true;
    }

    // Skips white space and comments; tells whether the empty-array marker was among them.
    bool skipSpace()
    {
        bool marker = false;
        // Blanks and comments may alternate, so each comment is followed by another round.
        for (;;) {
            while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r' ||
                                peek() == '\f' || peek() == '\v'))
                ++m_pos;
            if (peek() == '-' && peek(1) == '-') {
                // Has to be checked before the comment is skipped. Only this exact spelling
                // counts; other comments leave the table a dictionary if it is empty.
                if (m_s.compare(m_pos, sizeof(kEmptyArrayMarker) - 1, kEmptyArrayMarker) == 0)
                    marker = true;
                if (peek(2) == '[' && peek(3) == '[') {
                    const size_t end = m_s.find("]]", m_pos + 4);
                    // A block comment that is not closed swallows the rest of the text; the caller
                    // then fails on whatever it still needs.
                    m_pos = end == std::string::npos ? m_s.size() : end + 2;
                } else {
                    const size_t end = m_s.find('\n', m_pos);
                    m_pos = end == std::string::npos ? m_s.size() : end + 1;
                }
                continue;
            }
            return marker;
        }
    }

    bool readName(std::string* out)
    {
        if (!isNameStart(peek()) || atEnd())
            return false;
        const size_t start = m_pos;
        while (!atEnd() && isNameChar(peek()))
            ++m_pos;
        *out = m_s.substr(start, m_pos - start);
        return true;
    }

    // Takes either kind of quote and more escapes than writeString produces, so that hand-written
    // Lua texts can be read.
    bool readString(std::string* out)
    {
        const char quote = peek();
        if (quote != '"' && quote != '\'')
            return fail("expected a text");
        ++m_pos;
        out->clear();
        for (;;) {
            if (atEnd())
                return fail("unterminated text");
            char c = m_s[m_pos++];
            // An escaped quote never gets here, because the escape code below consumes it together
            // with its backslash.
            if (c == quote)
                return true;
            if (c == '\n')
                return fail("line break in a text");
            if (c != '\\') {
                *out += c;
                continue;
            }
            if (atEnd())
                return fail("unterminated escape");
            c = m_s[m_pos++];
            switch (c) {
            case 'n': *out += '\n'; break;
            case 't': *out += '\t'; break;
            case 'r': *out += '\r'; break;
            case 'a': *out += '\a'; break;
            case 'b': *out += '\b'; break;
            case 'f': *out += '\f'; break;
            case 'v': *out += '\v'; break;
            case '\\': *out += '\\'; break;
            case '"': *out += '"'; break;
            case '\'': *out += '\''; break;
            // A line break after a backslash belongs to the text, unlike a bare one, which is an
            // error.
            case '\n': *out += '\n'; break;
            case 'x': {
                int v = 0;
                // Exactly two hex digits are required. At the end of the text peek() gives NUL,
                // which is no digit and fails.
                for (int i = 0; i < 2; ++i) {
                    const char h = peek();
                    int d;
                    if (h >= '0' && h <= '9')
                        d = h - '0';
                    else if (h >= 'a' && h <= 'f')
                        d = h - 'a' + 10;
                    else if (h >= 'A' && h <= 'F')
                        d = h - 'A' + 10;
                    else
                        return fail("bad \\x escape");
                    v = v * 16 + d;
                    ++m_pos;
                }
                *out += static_cast<char>(v);
                break;
            }
            default:
                if (c >= '0' && c <= '9') {
                    // Takes up to three digits in all, as the writer counts on: \0071 is byte 7
                    // followed by the character 1. \300 is refused because it does not fit a byte.
                    int v = c - '0';
                    for (int i = 0; i < 2 && peek() >= '0' && peek() <= '9' && !atEnd(); ++i)
                        v = v * 10 + (m_s[m_pos++] - '0');
                    if (v > 255)
                        return fail("escape too large");
                    *out += static_cast<char>(v);
                } else {
                    return fail("unknown escape");
                }
            }
        }
    }

    // Gathers characters that may belong to a number, then leaves the judgement to from_chars,
    // which must use up all of them; "1.2.3" and "5e" therefore fail. A minus sign has already
    // been consumed by the caller and arrives as negative.
    bool readNumber(bool negative, Value* out)
    {
        const size_t start = m_pos;
        while (!atEnd()) {
            const char c = peek();
            // A sign belongs to the number only right after the exponent letter: "1e-5" is read
            // whole, "1-5" stops before the minus.
            const bool exponentSign = (c == '+' || c == '-') && m_pos > start &&
                                      (m_s[m_pos - 1] == 'e' || m_s[m_pos - 1] == 'E');
            if ((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || exponentSign)
                ++m_pos;
            else
                break;
        }
        if (m_pos == start)
            return fail("expected a value");
        // The sign is joined before converting because -9223372036854775808 fits 64 bits while its
        // magnitude does not.
        std::string text = (negative ? "-" : "") + m_s.substr(start, m_pos - start);
        const char* b = text.c_str();
        const char* e = b + text.size();
        // The spelling alone decides the type: 3 is an integer, 3.0 and 3e0 are doubles. An
        // integer beyond 64 bits is an error and is not turned into a double.
        if (text.find_first_of(".eE") == std::string::npos) {
            long long v = 0;
            const auto r = std::from_chars(b, e, v);
            if (r.ec != std::errc() || r.ptr != e)
                return fail("bad integer");
            *out = Value(v);
            return true;
        }
        double d = 0;
        const auto r = std::from_chars(b, e, d);
        if (r.ec != std::errc() || r.ptr != e)
            return fail("bad number");
        *out = Value(d);
        return true;
    }

    bool readValue(Value* out, int depth)
    {
        if (depth > kMaxDepth)
            return fail("nesting too deep");
        skipSpace();
        const char c = peek();
        if (atEnd())
            return fail("expected a value");
        if (c == '{')
            return readTable(out, depth + 1);
        if (c == '"' || c == '\'') {
            std::string s;
            if (!readString(&s))
                return false;
            *out = Value(std::move(s));
            return true;
        }
        // The only parenthesized expression understood is the writer's NaN, with blanks allowed
        // between its parts.
        if (c == '(') {
            ++m_pos;
            skipSpace();
            if (!eat('0'))
                return fail("expected (0/0)");
            skipSpace();
            if (!eat('/'))
                return fail("expected (0/0)");
            skipSpace();
            if (!eat('0'))
                return fail("expected (0/0)");
            skipSpace();
            if (!eat(')'))
                return fail("expected (0/0)");
            *out = Value(std::nan(""));
            return true;
        }
        if (eatWord("nil")) {
            *out = Value();
            return true;
        }
        if (eatWord("true")) {
            *out = Value(true);
            return true;
        }
        if (eatWord("false")) {
            *out = Value(false);
            return true;
        }
        if (eatWord("math.huge")) {
            *out = Value(HUGE_VAL);
            return true;
        }
        if (c == '-') {
            // This cannot be the start of a comment, since skipSpace() has already passed those.
            // Blanks may separate the sign from its number.
            ++m_pos;
            skipSpace();
            if (eatWord("math.huge")) {
                *out = Value(-HUGE_VAL);
                return true;
            }
            return readNumber(true, out);
        }
        return readNumber(false, out);
    }

    // Called with the position on the opening brace; depth is the level of the entries. The kind
    // of table is known only at the end, so entries go into dict or array as they come.
    bool readTable(Value* out, int depth)
    {
        ++m_pos;  // '{'
        bool sawMarker = skipSpace();
        Dictionary dict;
        ValueArray array;
        bool keyed = false;
        bool positional = false;
        for (;;) {
            // skipSpace() must stand on the left: the other way round, a marker already seen would
            // short-circuit the call and leave the blanks unskipped.
            sawMarker = skipSpace() || sawMarker;
            if (eat('}'))
                break;
            std::string key;
            bool hasKey = false;
            if (peek() == '[') {
                ++m_pos;
                skipSpace();
                if (!readString(&key))
                    return false;
                skipSpace();
                if (!eat(']'))
                    return fail("expected ']'");
                skipSpace();
                if (!eat('='))
                    return fail("expected '='");
                hasKey = true;
            } else if (isNameStart(peek())) {
                // A name may be a key or the start of a value such as true or math.huge. Unless a
                // single "=" follows, the position goes back and readValue reads the word again.
                const size_t save = m_pos;
                readName(&key);
                skipSpace();
                if (peek() == '=' && peek(1) != '=' && !isKeyword(key)) {
                    ++m_pos;
                    hasKey = true;
                } else {
                    m_pos = save;
                }
            }
            Value v;
            if (!readValue(&v, depth))
                return false;
            if (hasKey) {
                // Set even when the value is nil, so { a = nil } ends as an empty dictionary.
                keyed = true;
                if (v.IsValid())  // key = nil means no entry, as in Lua
                    dict.SetValueForKey(key, v);
            } else {
                positional = true;
                array.Append(v);
            }
            // A Value is either an array or a dictionary, so a mixture, though legal in Lua,
            // cannot be represented.
            if (keyed && positional)
                return fail("a table mixes keyed and positional entries");
            skipSpace();
            if (eat(',') || eat(';'))
                continue;
            skipSpace();
            if (eat('}'))
                break;
            return fail("expected ',' or '}'");
        }
        // The marker matters only in a table without entries: { 1 } is an array without it, and {
        // a = 1 } stays a dictionary despite it.
        if (positional || (!keyed && sawMarker))
            *out = Value(array);
        else
            *out = Value(dict);
        return true;
    }

    const std::string& m_s;
    size_t m_pos = 0;
    std::string m_error;
};

} // namespace

// Gives the bare value, without a name or a final line break, so it can be put into a larger text.
std::string LuaSerializer::ValueText(const Value& value, bool multiLine)
{
    std::string out;
    writeValue(value, multiLine, 0, out);
    return out;
}

bool LuaSerializer::Write(const std::string& name, const Value& value, std::string& text) const
{
    text.clear();
    // A bad name leaves text empty, since it was cleared first, and the message in m_lastError.
    if (!isLuaName(name)) {
        m_lastError = "'" + name + "' is not a Lua name";
        return false;
    }
    m_lastError.clear();
    text = name;
    text += " = ";
    // Syntax mode 0 spreads tables over several lines; other modes keep the value on one line.
    writeValue(value, m_syntaxMode == 0, 0, text);
    text += '\n';
    return true;
}

Value LuaSerializer::Read(const std::string& name, const std::string& text) const
{
    Reader reader(text);
    Value v;
    if (!reader.readAssignment(name, &v)) {
        m_lastError = reader.error();
        return Value();
    }
    // A nil value and a failed read both return an invalid Value, so nil gets a message too: after
    // an invalid result m_lastError is not empty.
    m_lastError = v.IsValid() ? std::string() : std::string("the value is nil");
    return v;
}

} // namespace Zyx

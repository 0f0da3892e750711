/*
 * Holds a value of one of several types, and the array and dictionary made of such values. m_type
 * says which member counts; the As methods convert to what the caller asks for and give zero,
 * false or something empty where there is no conversion. Integers out of range are clamped, not
 * wrapped. Arrays and dictionaries sit behind shared pointers to const data, so copies of a Value
 * share them.
 */
#include "ZyxFramework/Value.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "ZyxFramework/LuaSerializer.h"

namespace Zyx {

namespace {

const ValueArray& emptyArray()
{
    static const ValueArray empty;
    return empty;
}

const Dictionary& emptyDictionary()
{
    static const Dictionary empty;
    return empty;
}

// A text that is one whole number in C syntax; false for anything else.
bool parseNumber(const std::string& text, double* out)
{
    if (text.empty())
        return false;
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    if (end == begin)
        return false;
    // strtod skips white space before the number by itself; after it, spaces and tabs are let
    // through here. "12 " is a number, "12abc" is not, and *out is then left as it was.
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0')
        return false;
    *out = v;
    return true;
}

// Converting a double outside T's range is undefined, so the limits are tested first. INT64_MAX
// becomes 2^63 as a double, one too many, and >= catches that value as well. For unsigned int,
// -3.7 gives 0 and 5e9 gives 4294967295.
template <typename T>
T clampDouble(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= static_cast<double>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (v >= static_cast<double>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(v);  // truncates toward zero
}

} // namespace

Value::Value() = default;
Value::Value(bool value) : m_type(kValueTypeBool), m_bool(value) {}
Value::Value(int value) : m_type(kValueTypeInt), m_int(value) {}
Value::Value(unsigned int value) : m_type(kValueTypeInt), m_int(value) {}
Value::Value(long value) : m_type(kValueTypeInt), m_int(value) {}
// Values above INT64_MAX stop there instead of turning negative. Where unsigned long has 32 bits,
// the limit is cut to its largest value and the test is never true.
Value::Value(unsigned long value)
    : m_type(kValueTypeInt),
      m_int(value > static_cast<unsigned long>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(value))
{
}
Value::Value(long long value) : m_type(kValueTypeInt), m_int(value) {}
Value::Value(unsigned long long value)
    : m_type(kValueTypeInt),
      m_int(value > static_cast<unsigned long long>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(value))
{
}
Value::Value(float value) : m_type(kValueTypeDouble), m_double(value) {}
Value::Value(double value) : m_type(kValueTypeDouble), m_double(value) {}
Value::Value(const char* text) : m_type(kValueTypeString), m_text(text ? text : "") {}
Value::Value(char* text) : m_type(kValueTypeString), m_text(text ? text : "") {}
Value::Value(const std::string& text) : m_type(kValueTypeString), m_text(text) {}
Value::Value(std::string&& text) : m_type(kValueTypeString), m_text(std::move(text)) {}
// The array is copied once, so later changes to the caller's array do not show here.
Value::Value(const ValueArray& array) : m_type(kValueTypeArray), m_array(std::make_shared<const ValueArray>(array)) {}
Value::Value(const Dictionary& dictionary)
    : m_type(kValueTypeDictionary), m_dictionary(std::make_shared<const Dictionary>(dictionary))
{
}

Value::Value(const Value&) = default;
// A moved-from Value keeps its m_type while its shared pointer is null, which is why AsValueArray
// and AsDictionary test the pointer too.
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

// Among texts, "true" in just this spelling and numbers other than zero are true: "2" is, "0.0",
// "yes" and "TRUE" are not. Arrays and dictionaries are false even when filled.
bool Value::AsBool() const
{
    switch (m_type) {
    case kValueTypeBool:
        return m_bool;
    case kValueTypeInt:
        return m_int != 0;
    case kValueTypeDouble:
        return m_double != 0.0 && !std::isnan(m_double);
    case kValueTypeString: {
        if (m_text == "true")
            return true;
        double v = 0;
        return parseNumber(m_text, &v) && v != 0.0 && !std::isnan(v);
    }
    default:
        return false;
    }
}

int64_t Value::AsInt64() const
{
    switch (m_type) {
    case kValueTypeBool:
        return m_bool ? 1 : 0;
    case kValueTypeInt:
        return m_int;
    case kValueTypeDouble:
        return clampDouble<int64_t>(m_double);
    case kValueTypeString: {
        double v = 0;
        if (!parseNumber(m_text, &v))
            return 0;
        // Whole numbers beyond double precision keep their digits.
        char* end = nullptr;
        errno = 0;
        // As a double, "9007199254740993" would end in 2; here it stays exact. "0x10", "2.9" and
        // "5 " stop strtoll early and fall back to v, giving 16, 2 and 5. A number too large sets
        // errno, and v is clamped.
        const long long exact = std::strtoll(m_text.c_str(), &end, 10);
        if (errno == 0 && end && *end == '\0')
            return exact;
        return clampDouble<int64_t>(v);
    }
    default:
        return 0;
    }
}

int Value::AsInt() const
{
    if (m_type == kValueTypeDouble)
        return clampDouble<int>(m_double);
    // An integer of 3000000000 gives INT_MAX, not a negative number.
    const int64_t v = AsInt64();
    if (v < INT_MIN)
        return INT_MIN;
    if (v > INT_MAX)
        return INT_MAX;
    return static_cast<int>(v);
}

unsigned int Value::AsUnsignedInt() const
{
    if (m_type == kValueTypeDouble)
        return clampDouble<unsigned int>(m_double);
    const int64_t v = AsInt64();
    if (v < 0)
        return 0;
    if (v > static_cast<int64_t>(UINT_MAX))
        return UINT_MAX;
    return static_cast<unsigned int>(v);
}

double Value::AsDouble() const
{
    switch (m_type) {
    case kValueTypeBool:
        return m_bool ? 1.0 : 0.0;
    case kValueTypeInt:
        return static_cast<double>(m_int);
    case kValueTypeDouble:
        return m_double;
    case kValueTypeString: {
        double v = 0;
        return parseNumber(m_text, &v) ? v : 0.0;
    }
    default:
        return 0.0;
    }
}

// Numbers are not turned into text: an int gives "". For a string the pointer leads into m_text,
// so it must not be kept after this value changes or goes away.
const char* Value::AsCStr() const
{
    return m_type == kValueTypeString ? m_text.c_str() : "";
}

std::string Value::AsString() const
{
    return m_type == kValueTypeString ? m_text : std::string();
}

const ValueArray& Value::AsValueArray() const
{
    return m_type == kValueTypeArray && m_array ? *m_array : emptyArray();
}

const Dictionary& Value::AsDictionary() const
{
    return m_type == kValueTypeDictionary && m_dictionary ? *m_dictionary : emptyDictionary();
}

// Types are not converted: int 1 and double 1.0 differ.
bool Value::operator==(const Value& other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case kValueTypeInvalid:
        return true;
    case kValueTypeBool:
        return m_bool == other.m_bool;
    case kValueTypeInt:
        return m_int == other.m_int;
    case kValueTypeDouble:
        // NaN equals NaN here, so that a value equals its own copy.
        return m_double == other.m_double || (std::isnan(m_double) && std::isnan(other.m_double));
    case kValueTypeString:
        return m_text == other.m_text;
    case kValueTypeArray:
        // Copies sharing one array are equal without a look at its elements.
        return m_array == other.m_array || AsValueArray() == other.AsValueArray();
    case kValueTypeDictionary:
        return m_dictionary == other.m_dictionary || AsDictionary() == other.AsDictionary();
    }
    return false;
}

// ValueArray

const Value& ValueArray::GetValueAtIndex(unsigned index) const
{
    static const Value invalid;
    return index < m_values.size() ? m_values[index] : invalid;
}

void ValueArray::SetValueAtIndex(unsigned index, const Value& value)
{
    // The gap is filled with default values: setting index 5 of a 2-element array makes 6
    // elements. Widening before the + 1 keeps UINT_MAX from wrapping to 0 where size_t has 64
    // bits.
    if (index >= m_values.size())
        m_values.resize(static_cast<size_t>(index) + 1);
    m_values[index] = value;
}

void ValueArray::RemoveValueAtIndex(unsigned index)
{
    if (index < m_values.size())
        m_values.erase(m_values.begin() + index);
}

// Dictionary

Value Dictionary::GetValueForKey(const std::string& key) const
{
    const auto it = m_entries.find(key);
    return it != m_entries.end() ? it->second : Value();
}

// defaultValue stands in for a missing key only; a stored value is returned whatever its type.
Value Dictionary::GetValueForKey(const std::string& key, const Value& defaultValue) const
{
    const auto it = m_entries.find(key);
    return it != m_entries.end() ? it->second : defaultValue;
}

void Dictionary::SetValueForKey(const std::string& key, const Value& value)
{
    m_entries[key] = value;
}

void Dictionary::RemoveValueForKey(const std::string& key)
{
    m_entries.erase(key);
}

// The keys are copies, so the caller may change the dictionary while going through them.
std::vector<std::string> Dictionary::GetKeys() const
{
    std::vector<std::string> keys;
    keys.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        keys.push_back(entry.first);
    return keys;
}

// For a key in both, other wins; a nested dictionary is replaced whole, not merged.
void Dictionary::AddEntriesFromDictionary(const Dictionary& other)
{
    if (&other == this)
        return;
    for (const auto& entry : other.m_entries)
        m_entries[entry.first] = entry.second;
}

// Stops at the first entry the applier refuses; an empty dictionary gives true.
bool Dictionary::Apply(Applier& applier) const
{
    for (const auto& entry : m_entries) {
        if (!applier.Apply(entry.first, entry.second))
            return false;
    }
    return true;
}

std::string Dictionary::StringRepr() const
{
    // Value(*this) copies the entries, while arrays and dictionaries nested in them are shared.
    return LuaSerializer::ValueText(Value(*this), false);
}

} // namespace Zyx

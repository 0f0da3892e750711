#pragma once
// Values and parameter dictionaries: every correction parameter travels as a Dictionary of Values.
//
// A Value holds nothing (invalid), a bool, an integer, a double, a text, a ValueArray or a Dictionary.
// Values are plain copyable data; arrays and dictionaries inside a value are shared and immutable,
// so copies are cheap.
//
// Reading a value as another type (the "As" accessors) never fails:
//  - an invalid value reads as false, 0, 0.0, "" and an empty array / dictionary;
//  - bool reads as 1 / 0 (numbers) and "true" / "false" is NOT produced: AsCStr gives "" for non-texts;
//  - a double read as an integer is truncated toward zero and clamped to the integer's range (NaN gives 0);
//    AsUnsignedInt clamps negatives to 0;
//  - a number reads as bool "not zero"; a text reads as bool when it is "true" or a non-zero number;
//  - a text that holds a whole number in C syntax ("12", "-3.5e2") reads as that number, any other text as 0;
//  - an array or a dictionary reads as 0 / false, and only AsValueArray / AsDictionary give their content.
// Equality is strict: same type and same content (the int 100 and the double 100.0 differ);
// two NaN doubles compare equal so that a dictionary always equals its own copy.
// Dictionary keys are 8-bit texts; entries are kept sorted by key (byte order).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zyx {

class ValueArray;
class Dictionary;

enum ValueType {
    kValueTypeInvalid = 0,
    kValueTypeBool = 1,
    kValueTypeInt = 2,
    kValueTypeDouble = 3,
    kValueTypeString = 4,
    kValueTypeArray = 5,
    kValueTypeDictionary = 6
};

class Value {
public:
    Value();
    Value(bool value);
    Value(int value);
    Value(unsigned int value);
    Value(long value);
    Value(unsigned long value);
    Value(long long value);
    Value(unsigned long long value);  // values above the int64 range are clamped
    Value(float value);
    Value(double value);
    Value(const char* text);  // null gives an empty text
    Value(char* text);
    Value(const std::string& text);
    Value(std::string&& text);
    Value(const ValueArray& array);
    Value(const Dictionary& dictionary);

    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();

    bool IsValid() const { return m_type != kValueTypeInvalid; }
    ValueType GetType() const { return m_type; }
    bool IsBool() const { return m_type == kValueTypeBool; }
    bool IsInt() const { return m_type == kValueTypeInt; }
    bool IsDouble() const { return m_type == kValueTypeDouble; }
    bool IsNumber() const { return m_type == kValueTypeInt || m_type == kValueTypeDouble; }
    bool IsString() const { return m_type == kValueTypeString; }
    bool IsArray() const { return m_type == kValueTypeArray; }
    bool IsValueArray() const { return IsArray(); }
    bool IsDictionary() const { return m_type == kValueTypeDictionary; }

    bool AsBool() const;
    int AsInt() const;
    unsigned int AsUnsignedInt() const;
    int64_t AsInt64() const;
    double AsDouble() const;
    float AsFloat() const { return static_cast<float>(AsDouble()); }
    const char* AsCStr() const;  // never null; "" for anything but a text
    std::string AsString() const;  // the whole text, also past an embedded NUL; "" for anything else
    const ValueArray& AsValueArray() const;  // empty array for anything but an array
    const Dictionary& AsDictionary() const;  // empty dictionary for anything but a dictionary

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

private:
    ValueType m_type = kValueTypeInvalid;
    bool m_bool = false;
    int64_t m_int = 0;
    double m_double = 0.0;
    std::string m_text;
    std::shared_ptr<const ValueArray> m_array;
    std::shared_ptr<const Dictionary> m_dictionary;
};

class ValueArray {
public:
    ValueArray() = default;
    ValueArray(std::initializer_list<Value> values) : m_values(values) {}

    void Append(const Value& value) { m_values.push_back(value); }
    unsigned Count() const { return static_cast<unsigned>(m_values.size()); }
    bool IsEmpty() const { return m_values.empty(); }
    // An index past the end gives an invalid value.
    const Value& GetValueAtIndex(unsigned index) const;
    void SetValueAtIndex(unsigned index, const Value& value);  // appends invalid values up to index when needed
    void RemoveValueAtIndex(unsigned index);
    void RemoveAllValues() { m_values.clear(); }

    std::vector<Value>::const_iterator begin() const { return m_values.begin(); }
    std::vector<Value>::const_iterator end() const { return m_values.end(); }

    bool operator==(const ValueArray& other) const { return m_values == other.m_values; }
    bool operator!=(const ValueArray& other) const { return !(*this == other); }

private:
    std::vector<Value> m_values;
};

class Dictionary {
public:
    // Visitor of Dictionary::Apply: Apply is called once per entry in key order; returning false stops the visit.
    class Applier {
    public:
        virtual ~Applier() = default;
        virtual bool Apply(const std::string& key, const Value& value) = 0;
    };

    Dictionary() = default;

    // An absent key reads as an invalid value, or as defaultValue in the second form.
    Value GetValueForKey(const std::string& key) const;
    Value GetValueForKey(const std::string& key, const Value& defaultValue) const;
    bool ContainsKey(const std::string& key) const { return m_entries.count(key) != 0; }
    void SetValueForKey(const std::string& key, const Value& value);  // adds or replaces
    void RemoveValueForKey(const std::string& key);                   // absent key: nothing happens
    void RemoveAllValues() { m_entries.clear(); }
    unsigned Count() const { return static_cast<unsigned>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    std::vector<std::string> GetKeys() const;

    // The same with 8-bit C texts (also what a QByteArray converts to); a null key is the empty key.
    Value GetValueForKey(const char* key) const { return GetValueForKey(std::string(key ? key : "")); }
    Value GetValueForKey(const char* key, const Value& defaultValue) const
    {
        return GetValueForKey(std::string(key ? key : ""), defaultValue);
    }
    bool ContainsKey(const char* key) const { return ContainsKey(std::string(key ? key : "")); }
    void SetValueForKey(const char* key, const Value& value) { SetValueForKey(std::string(key ? key : ""), value); }
    void RemoveValueForKey(const char* key) { RemoveValueForKey(std::string(key ? key : "")); }

    // Every entry of other is set here; an entry of other replaces an equal key here.
    void AddEntriesFromDictionary(const Dictionary& other);

    // Visits every entry in key order; false when the applier stopped the visit.
    bool Apply(Applier& applier) const;

    // One-line text for logs, e.g. { CropActive = true, CropRect = { 0.0, 0.0, 1.0, 1.0 } }.
    std::string StringRepr() const;

    const std::map<std::string, Value>& Entries() const { return m_entries; }

    bool operator==(const Dictionary& other) const { return m_entries == other.m_entries; }
    bool operator!=(const Dictionary& other) const { return !(*this == other); }

private:
    std::map<std::string, Value> m_entries;
};

} // namespace Zyx

#pragma once
// Text form of a Value as a Lua assignment, readable by people and by Lua itself:
//
//   dictionary = {
//     CropActive = true,
//     CropRect = { 0.0, 0.0, 1.0, 1.0 },
//     ["key with space"] = "text",
//   }
//
// - bool: true / false; integers: decimal digits; doubles: the shortest text that reads back to the
//   same double, always with a '.' or an exponent ("100.0", "0.1", "1e+300"), infinities as
//   math.huge / -math.huge and NaN as (0/0), so a double never reads back as an integer.
// - texts: double-quoted; '"', '\\' and bytes outside printable ASCII as Lua escapes (\n, \t, \ddd),
//   so the whole text is 7-bit ASCII.
// - dictionaries: { key = value, ... } sorted by key; keys that are not Lua names as ["key"].
// - arrays: { v1, v2, ... }; an empty array is written { --[[array]] } so it does not read back
//   as an empty dictionary (plain {} reads as an empty dictionary).
// - an invalid value is written as nil.
// Syntax mode 0 writes one entry per line with two-space indent; mode 1 writes everything on one line.
// Read accepts both modes, Lua comments and any whitespace, and nesting up to 256 levels.

#include <string>

#include "Value.h"

namespace Zyx {

class LuaSerializer {
public:
    explicit LuaSerializer(int syntaxMode = 0) : m_syntaxMode(syntaxMode) {}

    // Replaces text with "name = <value>" and a final newline. False when name is not a Lua name.
    bool Write(const std::string& name, const Value& value, std::string& text) const;

    // Reads the value assigned to name. An invalid Value ("null") when the text cannot be read,
    // assigns another name or assigns nil; GetLastError then tells why.
    Value Read(const std::string& name, const std::string& text) const;
    Value Read(const std::string& name, const char* text) const { return Read(name, std::string(text ? text : "")); }

    const std::string& GetLastError() const { return m_lastError; }
    int GetSyntaxMode() const { return m_syntaxMode; }

    // The value text alone (no "name ="), as written by Write.
    static std::string ValueText(const Value& value, bool multiLine);

private:
    int m_syntaxMode;
    mutable std::string m_lastError;
};

} // namespace Zyx

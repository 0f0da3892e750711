#pragma once
// The host's action objects: descriptors (key to value), references, handles and strings.
#include <ZyxImageEditorHost/PluginInterface.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

struct EnumValue
{
    DescriptorEnumTypeID type;
    DescriptorEnumID value;
};
struct UnitFloat
{
    DescriptorUnitID unit;
    double value;
};
struct ReferencePart
{
    DescriptorClassID desiredClass;
    DescriptorKeyID key;            // a property reference
    DescriptorEnumTypeID enumType;  // an enumerated reference
    DescriptorEnumID enumValue;
};

struct HostReference
{
    std::vector<ReferencePart> parts;
};

using DescriptorValue = std::variant<EnumValue, UnitFloat, bool, HostReference>;

struct HostDescriptor
{
    std::map<DescriptorKeyID, DescriptorValue> items;
};

// What the host hands a replayed filter as its parameters.
struct HostDescriptorHandle
{
    HostDescriptor descriptor;
};

struct HostHandleData
{
    std::vector<char> bytes;
    bool locked = false;
};

struct HostString
{
    std::string text;
};

struct HostPlugin
{
    std::string name;
};

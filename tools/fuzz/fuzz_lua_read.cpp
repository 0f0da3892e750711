// Fuzz target: the Lua text reader. Whatever reads back must write and read again to an equal value.

#include <cstddef>
#include <cstdint>
#include <string>

#include "ZyxFramework/LuaSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    Zyx::LuaSerializer serializer(0);
    const Zyx::Value value = serializer.Read("result", text);
    if (!value.IsValid())
        return 0;
    std::string written;
    for (int mode : {0, 1}) {
        Zyx::LuaSerializer writer(mode);
        if (!writer.Write("result", value, written))
            __builtin_trap();
        if (!(serializer.Read("result", written) == value))
            __builtin_trap();
    }
    value.AsDictionary().StringRepr();
    return 0;
}

#include "productFolders.h"

#include <cstdlib>

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool overridden()
{
    return !variable("ZOX2_HOME").empty();
}

std::string home()
{
    return overridden() ? variable("ZOX2_HOME") : variable("HOME");
}

// An XDG folder: the variable when it holds an absolute path (and home is not overridden), else
// the given folder below home.
std::string xdg(const char* name, const char* belowHome)
{
    const std::string value = variable(name);
    if (!overridden() && !value.empty() && value[0] == '/')
        return value;
    const std::string base = home();
    return base.empty() ? std::string() : base + '/' + belowHome;
}

} // namespace

namespace ProductFolders {

std::string data()
{
    const std::string base = xdg("XDG_DATA_HOME", ".local/share");
    return base.empty() ? std::string() : base + "/Zyx Labs/zox2/";
}

std::string logs()
{
    const std::string base = xdg("XDG_STATE_HOME", ".local/state");
    return base.empty() ? std::string() : base + "/Zyx Orthix 2/log";
}

} // namespace ProductFolders

#pragma once
// The contract between the logger library and every module that logs through it.
// The library hands out one object of this interface from its exported "loggerInstance".

#include <boost/shared_ptr.hpp>
#include <string>

namespace ZYX_zox2 {

// Held by a traced scope; the library writes the scope's end when the last copy goes.
typedef boost::shared_ptr<void> TraceHandle;

class ILoggerInterface
{
public:
    virtual ~ILoggerInterface() {}
    // folder: where the log files go; name: the logger's name; level: the minimum level letter.
    virtual void init(const std::string& folder, const std::string& name, char level) = 0;
    // level: a letter, 'D' for ordinary lines, 'I' for start-up, 'E' for assertion lines.
    virtual void log(char level, const char* text) = 0;
    virtual TraceHandle trace(const char* signature, const char* file, int line) = 0;
};

// Signature of the library's exported entry "loggerInstance".
typedef ILoggerInterface* (*LoggerInstanceFunction)();

} // namespace ZYX_zox2

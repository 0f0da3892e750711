#pragma once

#include <ZyxFramework/Logging.h>

// The correction engine starts and stops through CBaseApplication::initializeEngine and releaseEngine, once
// per process, with its memory pools sized from the settings ("ZyxTitlePoolMaxRAM64", "ZyxAlgoPoolMaxRAM64",
// megabytes, default 2048); they are defined with the logger below.

// The framework's logger level for the first letter of the "loggerLevel" setting.
Zyx::LogLevel logLevelFromLetter(char letter);

// Sends every framework log line to the application's logger and to the debug output.
class CELogger : public Zyx::ILogger
{
public:
    Zyx::LogLevel minimumLevel() override;
    void log(const char* category, Zyx::LogLevel level, const char* format, va_list arguments) override;
};

// Installs the one CELogger when logging is enabled; otherwise the framework keeps its own logging.
void installEngineLogger();

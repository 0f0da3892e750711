#pragma once

#include <ZyxFramework/Logging.h>

// Start and stop of the correction engine, once per process, with its memory pools sized from the
// settings ("ZyxTitlePoolMaxRAM64", "ZyxAlgoPoolMaxRAM64", megabytes, default 2048).
void initializeCorrectionEngine();
void releaseCorrectionEngine();
bool isCorrectionEngineInitialized();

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
void installCorrectionEngineLogger();

#pragma once
// Where the application meets the correction engine and the process engine. Start-up and
// shut-down call these and nothing else of the engines.

class IProcessEngine;

// Initialises the correction engine once per process (memory pools from the settings store).
void startCorrectionEngine();
// Finalises the correction engine if it was initialised.
void stopCorrectionEngine();
// Sends the framework's log lines to the application's logger when logging is enabled.
void installEngineLogger();

// The application's process engine; null while none can be made.
IProcessEngine* createProcessEngine();
void destroyProcessEngine(IProcessEngine* engine);

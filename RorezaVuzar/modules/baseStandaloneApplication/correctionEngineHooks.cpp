#include "correctionEngineHooks.h"

// The correction engine and the process engine come with their own modules; until then the
// application starts without them.

void startCorrectionEngine()
{
}

void stopCorrectionEngine()
{
}

void installEngineLogger()
{
}

IProcessEngine* createProcessEngine()
{
    return nullptr;
}

void destroyProcessEngine(IProcessEngine*)
{
}

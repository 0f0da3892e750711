/*
 * Forwards engine start-up and shut-down to the engines' own code; the caller owns a created
 * process engine until handing it back.
 */
#include "correctionEngineHooks.h"

#include "CProcessEngine.h"
#include "CorrectionEngineStartStop.h"

void startCorrectionEngine()
{
    initializeCorrectionEngine();
}

void stopCorrectionEngine()
{
    releaseCorrectionEngine();
}

void installEngineLogger()
{
    installCorrectionEngineLogger();
}

IProcessEngine* createProcessEngine()
{
    return new CProcessEngine;
}

void destroyProcessEngine(IProcessEngine* engine)
{
    delete engine;
}

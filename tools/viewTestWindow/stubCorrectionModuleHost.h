/*
 * Gives the neutral answer to each call: null pointers, empty module pointers, false, or nothing
 * done, so a derived test overrides just the calls its subject makes.
 */
#pragma once
// A host with no modules, no groups and no engine: tests derive from it and answer only what they use.

#include "ICorrectionModuleHost.h"
#include "correctionModuleIds.h"

class CStubCorrectionModuleHost : public ICorrectionModuleHost
{
public:
    QGraphicsItemGroup* beforeSceneGroup(const QString&) override { return nullptr; }
    QGraphicsItemGroup* afterSceneGroup(const QString&) override { return nullptr; }
    // The item is neither kept, put in a scene nor deleted, so it stays with the caller.
    void addToTopGroup(QGraphicsItem*) override {}
    void addToSecondTopGroup(QGraphicsItem*) override {}
    void deactivateAllSceneItems() override {}
    QObject* object() override { return nullptr; }
    IProcessEngine* processEngine() override { return nullptr; }
    void resetBeforeImageOpen() override {}
    void setSingleMode() override {}
    void setSplitedMode() override {}
    ICorrectionModuleInterfacePtr module(const QString&) override { return {}; }
    ICorrectionModuleInterfacePtr currentCorrection() override { return {}; }
    bool isModuleEnabled(const QString&) override { return false; }
    // Answers with the shared constant for no correction, so comparisons against
    // g_emptyCorrectionId hold, in step with the empty currentCorrection().
    QString currentCorrectionId() override { return g_emptyCorrectionId; }
    bool isAnyModuleEnabled() override { return false; }
    void processActionAndNotify(const QString&, const QString&, const QString&) override {}
    void processAction(const QString&, const QString&, const QString&) override {}
};

/*
 * Answers the host's calls into the plug-in and, on the filter event, plays the filter again
 * inside one suspended history state. Startup stores the plug-in's name and registers
 * onFilterStarted; that callback goes through auxExecute and SuspendHistory to
 * executeAutomationWithSuspendHistory, which resizes the document if needed and plays the filter.
 * The callback relies on what earlier calls left in the globals, so startup has to succeed first.
 */
#include "PsAutomationPlugin.h"

#include "PsAutomationTable.h"
#include "automationEvents.h"
#include "qtSideLibrary.h"

SPPluginRef gPlugInRef = nullptr;
// Set once AddNotify has succeeded, so a repeated startup registers nothing twice and a shutdown
// without a startup has nothing to undo.
bool gNotifierOn = false;
ASZString g_pluginName = nullptr;

namespace {

constexpr int kFbar = 0x66626172;

// Runs one step of host work; a failure raised inside becomes its code.
template <class Step>
SPErr guarded(Step step)
{
    // Exceptions must not unwind into the host's frames: PluginFailure{5} comes back as 5,
    // anything else as kFbar.
    try {
        return step();
    } catch (const PluginFailure& failure) {
        return failure.code;
    } catch (...) {
        return kFbar;
    }
}

SPErr startup()
{
    if (gNotifierOn)
        return kSPNoError;
    DescriptorEventID event = 0;
    SPErr error = AutomationSuites::control()->StringIDToTypeID(kFilterEventStringID, &event);
    if (error != kSPNoError)
        return error;
    AutomationSuites::uiHooks()->GetPluginName(gPlugInRef, &g_pluginName);
    // Clears a registration that may remain for this event, so that one filter event does not call
    // back twice; the result is ignored, since there may be none.
    AutomationSuites::control()->RemoveNotify(gPlugInRef, event);
    error = AutomationSuites::control()->AddNotify(gPlugInRef, event, onFilterStarted, nullptr);
    if (error == kSPNoError)
        gNotifierOn = true;
    return error;
}

SPErr shutdown()
{
    if (!gNotifierOn)
        return kSPNoError;
    DescriptorEventID event = 0;
    const SPErr error = AutomationSuites::control()->StringIDToTypeID(kFilterEventStringID, &event);
    if (error != kSPNoError)
        return error;
    // Cleared before the removal, so a failed RemoveNotify is not tried again, whereas a failed ID
    // lookup above leaves the flag set for another shutdown.
    gNotifierOn = false;
    return AutomationSuites::control()->RemoveNotify(gPlugInRef, event);
}

} // namespace

SPErr AutoPluginMain(const char* caller, const char* selector, void* message)
{
    SPErr result = kSPNoError;
    const auto* data = static_cast<SPMessageData*>(message);
    sSPBasic = data ? data->basic : nullptr;
    gPlugInRef = data ? data->self : nullptr;
    if (!sSPBasic)
        return kSPBadParameterError;
    result = guarded([caller, selector]() -> SPErr {
        if (sSPBasic->IsEqual(caller, kSPInterfaceCaller)) {
            if (sSPBasic->IsEqual(selector, kSPInterfaceAboutSelector)) {
                if (ZyxPSAutomationPluginParam* table = getZyxPSAutomationPluginParam()) {
                    table->doAbout();
                    deleteZyxPSAutomationPluginParam();
                }
                return kSPNoError;
            }
            if (sSPBasic->IsEqual(selector, kSPInterfaceStartupSelector))
                return startup();
            if (sSPBasic->IsEqual(selector, kSPInterfaceShutdownSelector))
                return shutdown();
            return kSPNoError;
        }
        if (sSPBasic->IsEqual(caller, kPSPhotoshopCaller)) {
            if (ZyxPSAutomationPluginParam* table = getZyxPSAutomationPluginParam()) {
                table->logDebugStr("sSPBasic->IsEqual(caller, kPSPhotoshopCaller)");
                // Loaded for the one line: held, it would outlive the plug-in.
                deleteZyxPSAutomationPluginParam();
            }
        }
        return kSPNoError;
    });
    // Reached after failures too, because guarded turns them into a result; the next call acquires
    // its suites afresh.
    AutomationSuites::release();
    return result;
}

void onFilterStarted(DescriptorEventID, PIActionDescriptor, int32_t, void*)
{
    // A host may tell us of the filter event we play ourselves: that nested call would free the table
    // and the plug-in object the outer call still uses.
    static bool replaying = false;
    if (replaying)
        return;
    replaying = true;
    guarded([] {
        PlayeventDeleteLastHistoryItem();
        return auxExecute();
    });
    // Without this reset every later filter event would be ignored; guarded makes sure it is
    // reached when a step throws.
    replaying = false;
    AutomationSuites::release();
}

SPErr auxExecute()
{
    if (!g_pluginName)
        return kFbar;
    const PSActionReferenceProcs* references = AutomationSuites::reference();
    PIActionReference document = nullptr;
    SPErr error = references->Make(&document);
    if (error != kSPNoError)
        return error;
    error = references->PutEnumerated(document, ZYX_FOURCC('D', 'c', 'm', 'n'), ZYX_FOURCC('O', 'r', 'd', 'n'),
                                      ZYX_FOURCC('T', 'r', 'g', 't'));
    if (error == kSPNoError)
        error = AutomationSuites::control()->SuspendHistory(document, executeAutomationWithSuspendHistory, nullptr,
                                                            g_pluginName);
    // The reference is ours from Make on, so it is freed whether or not the steps above succeeded,
    // and error keeps their outcome.
    references->Free(document);
    return error;
}

SPErr executeAutomationWithSuspendHistory(void*)
{
    ZyxPSAutomationPluginParam* table = getZyxPSAutomationPluginParam();
    if (!table)
        return kFbar;
    // The host's SuspendHistory lies between this function and the guard in onFilterStarted, so
    // failures are caught here; this also lets the cleanup below run.
    const SPErr result = guarded([table]() -> SPErr {
        table->setAutomationStarted(true);
        table->setCanFilterStart(true);
        CPhotoshopPluginApplication* application = table->getPhotoshopPluginApplication();
        if (!application)
            return kFbar;
        table->logDebugStr("CPhotoshopPluginApplication created in executeAutomationWithSuspendHistory()");
        int width = 0;
        int height = 0;
        // Stays kSPNoError when getSize returns false, so the filter is then played without a
        // resize.
        SPErr error = kSPNoError;
        if (table->getSize(*application, width, height)) {
            table->setCanFilterStart(false);
            error = PlayeventSetImageSize(width, height);
            table->setCanFilterStart(true);
        }
        // A document the host would not resize cannot take the result.
        if (error == kSPNoError) {
            table->logDebugStr("Play Filter plug in for setting image data in executeAutomationWithSuspendHistory()");
            error = playFilter(ZYX_FOURCC('S', 'e', 't', 'I'));
        } else {
            table->logDebugStr("The document was not resized: the result is not set");
        }
        // Both branches come here: the data is freed after a failed resize too, and while the
        // application object it is reached through still exists.
        table->deleteICCProfileData(*application);
        table->deleteImageData(*application);
        table->setCanFilterStart(false);
        // The replay was the object's last use: it would outlive the library's unloading.
        table->deletePhotoshopPluginApplication();
        return error;
    });
    table->setAutomationStarted(false);
    deleteZyxPSAutomationPluginParam();
    return result;
}

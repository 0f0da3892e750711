/*
 * Builds action descriptors and plays them as silent events in the host. Each builder carries one
 * error code through its steps, so the first failure skips the rest, and hands the descriptor to
 * playUnlessFailed, which frees it whether or not it is played. The suites come from the accessors
 * in AutomationSuites, which keep them in g_suites until release(). sSPBasic must be set before
 * the first accessor runs and must stay the same until release().
 */
#include "automationEvents.h"

#include "qtSideLibrary.h"

SPBasicSuite* sSPBasic = nullptr;
const char* const kFilterEventStringID = "com.zyx-labs.zox2.standalone.filter.ps";

namespace {

// A non-null member means the suite is held and owes the host one release.
struct
{
    const PSActionControlProcs* control = nullptr;
    const PSActionDescriptorProcs* descriptor = nullptr;
    const PSActionReferenceProcs* reference = nullptr;
    const PSUIHooksSuite* uiHooks = nullptr;
} g_suites;

// Callers use the returned suite without a null test; the last argument is the error code for a
// suite that cannot be had.
template <class Suite>
const Suite* acquire(const char* name, int32_t version, const Suite*& slot)
{
    return acquireSuite(sSPBasic, name, version, slot, kSPBadParameterError);
}

// Plays one event silently and frees what the play handed back and the descriptor built for it.
SPErr playSilently(DescriptorEventID event, PIActionDescriptor descriptor)
{
    // Starts as null so that the test after Play can tell whether the host handed back a
    // descriptor.
    PIActionDescriptor result = nullptr;
    const SPErr error = AutomationSuites::control()->Play(&result, event, descriptor, plugInDialogSilent);
    if (result)
        AutomationSuites::descriptor()->Free(result);
    // Freed even when Play failed, so callers must not touch the descriptor after this call.
    AutomationSuites::descriptor()->Free(descriptor);
    return error;
}


// Plays the event when everything before went well; otherwise frees the descriptor built so far.
SPErr playUnlessFailed(SPErr error, DescriptorEventID event, PIActionDescriptor descriptor)
{
    // The descriptor is still null here when Make itself failed, hence the test before Free.
    if (error == kSPNoError)
        return playSilently(event, descriptor);
    if (descriptor)
        AutomationSuites::descriptor()->Free(descriptor);
    return error;
}

// A new descriptor holding a width and a height in pixels.
SPErr makeSizeDescriptor(int width, int height, PIActionDescriptor* descriptor)
{
    const PSActionDescriptorProcs* d = AutomationSuites::descriptor();
    const DescriptorUnitID pixels = ZYX_FOURCC('#', 'P', 'x', 'l');
    // When a later Put fails, the new descriptor stays in the caller's variable, and the caller
    // has to free it.
    SPErr error = d->Make(descriptor);
    if (error == kSPNoError)
        error = d->PutUnitFloat(*descriptor, ZYX_FOURCC('W', 'd', 't', 'h'), pixels, width);
    if (error == kSPNoError)
        error = d->PutUnitFloat(*descriptor, ZYX_FOURCC('H', 'g', 'h', 't'), pixels, height);
    return error;
}

} // namespace

namespace AutomationSuites {
const PSActionControlProcs* control()
{
    return acquire(kPSActionControlSuite, kPSActionControlSuiteVersion, g_suites.control);
}
const PSActionDescriptorProcs* descriptor()
{
    return acquire(kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion, g_suites.descriptor);
}
const PSActionReferenceProcs* reference()
{
    return acquire(kPSActionReferenceSuite, kPSActionReferenceSuiteVersion, g_suites.reference);
}
const PSUIHooksSuite* uiHooks()
{
    return acquire(kPSUIHooksSuite, kPSUIHooksSuiteVersion, g_suites.uiHooks);
}
void release()
{
    if (sSPBasic) {
        // Only suites that were really acquired are released, which keeps the host's count of
        // acquires and releases even.
        if (g_suites.control)
            sSPBasic->ReleaseSuite(kPSActionControlSuite, kPSActionControlSuiteVersion);
        if (g_suites.descriptor)
            sSPBasic->ReleaseSuite(kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion);
        if (g_suites.reference)
            sSPBasic->ReleaseSuite(kPSActionReferenceSuite, kPSActionReferenceSuiteVersion);
        if (g_suites.uiHooks)
            sSPBasic->ReleaseSuite(kPSUIHooksSuite, kPSUIHooksSuiteVersion);
    }
    // Clearing the slots makes the next accessor call acquire again instead of using a released
    // pointer.
    g_suites = {};
}
} // namespace AutomationSuites

// Sends the value under the key 'ZyxK' with the type 'ZyAF'. The filter's replay() looks for just
// this pair and accepts only the value 'SetI', so the codes must change on both sides together.
SPErr playFilter(uint32_t value)
{
    PIActionDescriptor descriptor = nullptr;
    SPErr error = AutomationSuites::descriptor()->Make(&descriptor);
    if (error == kSPNoError)
        error = AutomationSuites::descriptor()->PutEnumerated(descriptor, ZYX_FOURCC('Z', 'y', 'x', 'K'),
                                                              ZYX_FOURCC('Z', 'y', 'A', 'F'), value);
    // The host assigns the number for a string identifier at run time, so it is asked for and not
    // written as a constant. It stays 0 on failure, and then nothing is played.
    DescriptorTypeID event = 0;
    if (error == kSPNoError)
        error = AutomationSuites::control()->StringIDToTypeID(kFilterEventStringID, &event);
    return playUnlessFailed(error, event, descriptor);
}

SPErr PlayeventSetImageSize(int width, int height)
{
    const PSActionDescriptorProcs* d = AutomationSuites::descriptor();
    PIActionDescriptor descriptor = nullptr;
    SPErr error = makeSizeDescriptor(width, height, &descriptor);
    DescriptorKeyID scaleStyles = 0;
    // "scaleStyles" has no four-character code here, so its key is looked up by string before it
    // can be put.
    if (error == kSPNoError)
        error = AutomationSuites::control()->StringIDToTypeID("scaleStyles", &scaleStyles);
    if (error == kSPNoError)
        error = d->PutBoolean(descriptor, scaleStyles, 1);
    if (error == kSPNoError)
        error = d->PutBoolean(descriptor, ZYX_FOURCC('C', 'n', 's', 'P'), 0);
    if (error == kSPNoError)
        error = d->PutEnumerated(descriptor, ZYX_FOURCC('I', 'n', 't', 'r'), ZYX_FOURCC('I', 'n', 't', 'p'),
                                 ZYX_FOURCC('B', 'l', 'n', 'r'));
    return playUnlessFailed(error, ZYX_FOURCC('I', 'm', 'g', 'S'), descriptor);
}

// The reference names the history state that is current, not one by its index, so call this while
// the state to be removed is still the current one.
SPErr PlayeventDeleteLastHistoryItem()
{
    const PSActionReferenceProcs* r = AutomationSuites::reference();
    PIActionReference reference = nullptr;
    PIActionDescriptor descriptor = nullptr;
    SPErr error = r->Make(&reference);
    if (error == kSPNoError)
        error = r->PutProperty(reference, ZYX_FOURCC('H', 's', 't', 'S'), ZYX_FOURCC('C', 'r', 'n', 'H'));
    if (error == kSPNoError)
        error = AutomationSuites::descriptor()->Make(&descriptor);
    if (error == kSPNoError)
        error = AutomationSuites::descriptor()->PutReference(descriptor, ZYX_FOURCC('n', 'u', 'l', 'l'), reference);
    // The reference is freed here on success and on failure; only the descriptor goes on to
    // playUnlessFailed.
    if (reference)
        r->Free(reference);
    return playUnlessFailed(error, ZYX_FOURCC('D', 'l', 't', ' '), descriptor);
}

// Shares the size keys with PlayeventSetImageSize but plays 'CnvS', with both placements and the
// extension put as enumerated values.
SPErr PlayeventSetCanvasSize(int width, int height)
{
    const PSActionDescriptorProcs* d = AutomationSuites::descriptor();
    PIActionDescriptor descriptor = nullptr;
    SPErr error = makeSizeDescriptor(width, height, &descriptor);
    if (error == kSPNoError)
        error = d->PutEnumerated(descriptor, ZYX_FOURCC('H', 'r', 'z', 'n'), ZYX_FOURCC('H', 'r', 'z', 'L'),
                                 ZYX_FOURCC('H', 'r', 'z', 'C'));
    if (error == kSPNoError)
        error = d->PutEnumerated(descriptor, ZYX_FOURCC('V', 'r', 't', 'c'), ZYX_FOURCC('V', 'r', 't', 'L'),
                                 ZYX_FOURCC('V', 'r', 't', 'C'));
    if (error == kSPNoError)
        error = d->PutEnumerated(descriptor, ZYX_FOURCC('c', 'n', 'v', 'E'), ZYX_FOURCC('c', 'n', 'v', 'E'),
                                 ZYX_FOURCC('B', 'c', 'k', 'C'));
    return playUnlessFailed(error, ZYX_FOURCC('C', 'n', 'v', 'S'), descriptor);
}

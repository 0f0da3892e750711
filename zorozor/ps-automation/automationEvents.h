#pragma once
// The host's suites as the automation plug-in uses them, and the events it plays.
#include <ZyxImageEditorHost/PluginInterface.h>

extern SPBasicSuite* sSPBasic;

namespace AutomationSuites {
const PSActionControlProcs* control();
const PSActionDescriptorProcs* descriptor();
const PSActionReferenceProcs* reference();
const PSUIHooksSuite* uiHooks();
// Releases whatever the current call acquired.
void release();
} // namespace AutomationSuites

// The filter's event, as a string identifier of the host's action system.
extern const char* const kFilterEventStringID;

SPErr playFilter(uint32_t value);
SPErr PlayeventSetImageSize(int width, int height);
SPErr PlayeventDeleteLastHistoryItem();
SPErr PlayeventSetCanvasSize(int width, int height);

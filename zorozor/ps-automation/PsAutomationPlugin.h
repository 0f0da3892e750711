#pragma once
#include <ZyxImageEditorHost/PluginInterface.h>

#define ZYX_AUTOMATION_EXPORT extern "C" __attribute__((visibility("default")))

// The automation plug-in's entry point, under the name the host looks for.
ZYX_AUTOMATION_EXPORT SPErr AutoPluginMain(const char* caller, const char* selector, void* message);

// The notifier of the filter's event: removes the filter's no-op history state and brings the
// result into the document.
void onFilterStarted(DescriptorEventID event, PIActionDescriptor descriptor, int32_t options, void* data);
SPErr auxExecute();
SPErr executeAutomationWithSuspendHistory(void* data);

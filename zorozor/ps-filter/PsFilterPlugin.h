#pragma once
#include <ZyxImageEditorHost/PluginInterface.h>

#include <string>

// The filter's entry point, under the name the host looks for.
extern "C" __attribute__((visibility("default"))) void PluginMain(int16_t selector, FilterRecord* record,
                                                                  intptr_t* data, int16_t* result);

// POSIX path of the document's file, or an empty text.
std::string retrieveImageFileNameFromPhotoshop(FilterRecord* record);

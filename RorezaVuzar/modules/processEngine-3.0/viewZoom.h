#pragma once
// The views' zoom as the engine sees it: high-resolution tiles are rendered at a scale that follows it. The
// views' zoom controller gives the engine its zoom, so that the engine does not reach up to the views.

#include <functional>

// Called on the GUI thread for the zoom in percent.
void setViewZoomSource(std::function<int()> source);
// The source's zoom; 24, the zoom controller's first zoom, while there is no source.
int currentViewZoom();

/*
 * Keeps one process-wide function that supplies the zoom; setting a new one replaces the last, and
 * each read calls it afresh.
 */
#include "viewZoom.h"

#include <utility>

namespace {

std::function<int()>& viewZoomSource()
{
    static std::function<int()> source;
    return source;
}

} // namespace

void setViewZoomSource(std::function<int()> source)
{
    viewZoomSource() = std::move(source);
}

int currentViewZoom()
{
    const std::function<int()>& source = viewZoomSource();
    return source ? source() : 24;
}

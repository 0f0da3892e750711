/*
 * Remembers, for each of the two scenes, the tile it shows and the last request made, so that
 * isShown can spot a repeated request. Index 1 is the initial image, index 0 the result.
 */
#include "TileLedger.h"

bool STileInputs::operator==(const STileInputs& other) const
{
    // The dictionary is compared last, after the cheaper fields have had their chance to differ.
    return viewId == other.viewId && rect == other.rect && scale == other.scale && pictureStamp == other.pictureStamp
        && keystoningPoints == other.keystoningPoints && dictionary == other.dictionary;
}

bool CTileLedger::isShown(bool isInitial, const STileInputs& request) const
{
    const std::optional<STileInputs>& shown = m_shown[isInitial ? 1 : 0];
    const std::optional<STileInputs>& lastAsked = m_lastAsked[isInitial ? 1 : 0];
    // If tile A is shown but B was asked for since, a request for A returns false, as B would
    // replace it.
    return shown && lastAsked && *shown == request && lastAsked->viewId == request.viewId
        && lastAsked->rect == request.rect && lastAsked->scale == request.scale;
}

void CTileLedger::asked(bool isInitial, const STileInputs& request)
{
    STileInputs asked;
    asked.viewId = request.viewId;
    asked.rect = request.rect;
    asked.scale = request.scale;
    m_lastAsked[isInitial ? 1 : 0] = asked;
}

void CTileLedger::delivered(bool isInitial, const STileInputs& tile)
{
    m_shown[isInitial ? 1 : 0] = tile;
}

void CTileLedger::forget(bool isInitial)
{
    // Clearing the shown tile is enough to make isShown false; the last request stays.
    m_shown[isInitial ? 1 : 0].reset();
}

void CTileLedger::forgetAll()
{
    forget(true);
    forget(false);
    m_lastAsked[0].reset();
    m_lastAsked[1].reset();
}

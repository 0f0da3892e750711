#pragma once
// The contract of the tool items that corrections put on the scenes.

#include <QString>

class ISceneItemInterface
{
public:
    virtual ~ISceneItemInterface() {}
    // The item only shows something; it never counts as interactive under the pointer.
    virtual bool isPassiveItem() = 0;
    // A point handle: a press on it reports its position to the loupe.
    virtual bool isPointItem() = 0;
    virtual QString itemName() = 0;
};

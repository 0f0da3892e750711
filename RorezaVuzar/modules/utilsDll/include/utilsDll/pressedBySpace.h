#pragma once
// The widget property of a control that is no button but is pressed as one by Space or Return (a link,
// a colour swatch): the main window leaves Space to it rather than holding the hand tool.

static const char* const g_pressedBySpace = "pressedBySpace";

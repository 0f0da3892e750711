#pragma once
// What a tool tip on show says, as the user reads it.

#include <QString>

// The visible tool tip's text: its label's document when Qt took the text for rich text, else the text
// itself; empty when no tool tip is on show.
QString shownToolTip();

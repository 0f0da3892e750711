#pragma once
// The separator row of the palette combos' popup lists: a dark line above a lighter one across the
// row's middle.

class QPainter;
class QRect;

void paintComboSeparator(QPainter* painter, const QRect& row);

#pragma once
// A 3 x 3 projective transform kept in an engine dictionary as nine doubles, the homography written
// row by row for column vectors: m11, m21, dx, m12, m22, dy, m13, m23, m33.

#include <ZyxFramework/Value.h>

#include <QTransform>

void setTransformToDictionary(Zyx::Dictionary& dictionary, const char* key, const QTransform& transform);
// An absent key, or an array that is not nine numbers, reads as the identity.
QTransform getTransformFromDictionary(const Zyx::Dictionary& dictionary, const char* key);

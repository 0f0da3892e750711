/*
 * Packs a QTransform into a flat array of nine doubles under one key and rebuilds it from there.
 * Writer and reader must keep the same transposed element order, since Qt multiplies row vectors
 * by the matrix.
 */
#include "TransformDictionary.h"

void setTransformToDictionary(Zyx::Dictionary& dictionary, const char* key, const QTransform& t)
{
    Zyx::ValueArray array;
    for (double v : {t.m11(), t.m21(), t.dx(), t.m12(), t.m22(), t.dy(), t.m13(), t.m23(), t.m33()})
        array.Append(Zyx::Value(v));
    dictionary.SetValueForKey(key, Zyx::Value(array));
}

QTransform getTransformFromDictionary(const Zyx::Dictionary& dictionary, const char* key)
{
    const Zyx::Value value = dictionary.GetValueForKey(key);
    const Zyx::ValueArray& a = value.AsValueArray();
    if (a.Count() != 9)
        return QTransform();
    double h[9];
    for (unsigned i = 0; i < 9; ++i) {
        if (!a.GetValueAtIndex(i).IsNumber())
            return QTransform();
        h[i] = a.GetValueAtIndex(i).AsDouble();
    }
    // h[0], h[3] and h[6] are m11, m12 and m13, so each constructor row takes every third element
    // of h.
    return QTransform(h[0], h[3], h[6], h[1], h[4], h[7], h[2], h[5], h[8]);
}

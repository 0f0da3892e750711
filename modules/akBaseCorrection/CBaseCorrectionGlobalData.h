#pragma once

#include <QPixmap>

// The pixmaps of the draggable line points of the perspective tools, in their four states.
// A resource that cannot be loaded leaves a null pixmap.
class CBaseCorrectionGlobalData
{
public:
    CBaseCorrectionGlobalData();

    const QPixmap& linePoint() const { return m_linePoint; }
    const QPixmap& linePointPressed() const { return m_linePointPressed; }
    const QPixmap& linePointHover() const { return m_linePointHover; }
    const QPixmap& linePointFocused() const { return m_linePointFocused; }

private:
    QPixmap m_linePoint;
    QPixmap m_linePointPressed;
    QPixmap m_linePointHover;
    QPixmap m_linePointFocused;
};

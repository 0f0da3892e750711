/*
 * Loads the four line-point pictures from the application's resources on construction, so the
 * QGuiApplication must already exist by then.
 */
#include "CBaseCorrectionGlobalData.h"

CBaseCorrectionGlobalData::CBaseCorrectionGlobalData()
    : m_linePoint(QStringLiteral(":/icons/keystoning/line-point.png"))
    , m_linePointPressed(QStringLiteral(":/icons/keystoning/line-point-pressed.png"))
    , m_linePointHover(QStringLiteral(":/icons/keystoning/line-point-hover.png"))
    , m_linePointFocused(QStringLiteral(":/icons/keystoning/line-point-focused.png"))
{
}

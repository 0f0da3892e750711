/*
 * Moves the opened picture between its stages and accepts a decode's result only while that decode
 * is the current one; each new open first cancels the previous decode.
 */
#include "OpenStage.h"

#include <ZyxFramework/Image.h>
#include <ZyxFramework/ThreadGraph.h>

std::shared_ptr<Zyx::Progress> COpenStage::openedCoarse(quint64* load)
{
    letGo();
    m_stage = Coarse;
    m_load = std::make_shared<Zyx::Progress>();
    *load = ++m_loadCount;
    return m_load;
}

void COpenStage::openedFull()
{
    letGo();
    m_stage = Full;
}

void COpenStage::letGo()
{
    if (m_load)
        m_load->Cancel();
    m_load.reset();
    m_decoded = Decoded();
    m_stage = NoPicture;
}

bool COpenStage::arrived(quint64 load, Decoded decoded)
{
    // letGo leaves the count alone, so a cancelled decode's number can still match; the empty
    // handle is what refuses it.
    if (load != m_loadCount || !m_load || m_stage != Coarse)
        return false;
    m_load.reset();
    m_decoded = std::move(decoded);
    m_stage = FullArrived;
    return true;
}

COpenStage::Decoded COpenStage::takeDecoded()
{
    Decoded decoded = std::move(m_decoded);
    m_decoded = Decoded();
    return decoded;
}

#include "utilsDll/applicationParametersHandler.h"

namespace ZYX_zox2 {

CApplicationParametersHandler_Abstract::CApplicationParametersHandler_Abstract(int& argc, char**)
    : m_awaitingArguments(argc <= 1)
{
}

CApplicationParametersHandler_Abstract::~CApplicationParametersHandler_Abstract() = default;

void CApplicationParametersHandler_Abstract::onArgumentsProcessed()
{
    m_awaitingArguments = false;
}

} // namespace ZYX_zox2

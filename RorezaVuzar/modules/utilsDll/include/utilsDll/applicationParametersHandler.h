#pragma once
// Receives command-line arguments that another launch forwards to this process. Until forwarding
// between launches exists the process works with its own arguments only.

#include <QStringList>

namespace ZYX_zox2 {

class CApplicationParametersHandler_Abstract
{
public:
    CApplicationParametersHandler_Abstract(int& argc, char** argv);
    virtual ~CApplicationParametersHandler_Abstract();

    // Forwarded arguments, starting with the application path; empty when none came.
    QStringList receivedArguments() const { return m_receivedArguments; }
    // The command line has been read: forwarded arguments are no longer awaited.
    void onArgumentsProcessed();

private:
    QStringList m_receivedArguments;
    bool m_awaitingArguments = false;
};

} // namespace ZYX_zox2

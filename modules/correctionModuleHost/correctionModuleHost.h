#pragma once
// Owns the correction modules and their scene groups. The modules are still to come.

#include <boost/shared_ptr.hpp>

class CCorrectionModuleHost
{
public:
    // Created on first use.
    static boost::shared_ptr<CCorrectionModuleHost> instance();
    // Drops the process-wide pointer; the host goes when nothing else holds it.
    static void releaseInstance();

private:
    CCorrectionModuleHost() = default;
};

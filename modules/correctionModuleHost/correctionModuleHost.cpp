#include "correctionModuleHost.h"

namespace {
boost::shared_ptr<CCorrectionModuleHost>& sharedHost()
{
    static boost::shared_ptr<CCorrectionModuleHost> host;
    return host;
}
} // namespace

boost::shared_ptr<CCorrectionModuleHost> CCorrectionModuleHost::instance()
{
    if (!sharedHost())
        sharedHost().reset(new CCorrectionModuleHost);
    return sharedHost();
}

void CCorrectionModuleHost::releaseInstance()
{
    sharedHost().reset();
}

// Operations whose work is not built yet: each answers a neutral value. When one is built it moves out of
// this file into the topic file it belongs to (state, snapshots, crop, saving, image information, ...).
#include "CProcessEngine.h"

bool IProcessEngine::isFileSupported(const QString&)
{
    return false;
}









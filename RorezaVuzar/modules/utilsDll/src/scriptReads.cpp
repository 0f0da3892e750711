#include "scriptReads.h"

#include <QObject>
#include <QString>

#include <initializer_list>

namespace ZYX_zox2 {

namespace {

struct Reads
{
    // The class that declares the methods (subclasses included).
    const char* className;
    std::initializer_list<const char*> methods;
};

// The one list of reads; the README's Automation scripts section names them. A method goes here only
// when it neither changes the program's state nor waits (no nested event loop, no work started).
const Reads kReads[] = {
    {"CProcessEngine",
     {"isPictureLoaded", "isPictureChanged", "isProcessingActive", "getBeforeDictionary", "getAfterDictionary",
      "getCropLeft", "getCropTop", "getCropWidth", "getCropHeight"}},
    {"CMainWindow", {"getAppStartupTime", "getPointPosition", "isSaveEnabled"}},
    // The runner's looks at a control below a widget the script hands it.
    {"ZYX_zox2::CScripting",
     {"getLineEditText", "isItemChecked", "isItemEnabled", "isItemVisible", "getSliderValue", "getSubObject"}},
};

} // namespace

bool isScriptRead(const QObject* object, const QString& method)
{
    if (!object)
        return false;
    for (const Reads& reads : kReads) {
        if (!object->inherits(reads.className))
            continue;
        for (const char* name : reads.methods) {
            if (method == QLatin1String(name))
                return true;
        }
    }
    return false;
}

} // namespace ZYX_zox2

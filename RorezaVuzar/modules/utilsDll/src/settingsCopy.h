#pragma once
// Qt's settings open their file by path with a blocking open, and take their lock by path and read it
// the same way: a named pipe put at Data.plist or at its lock between a look at the name and Qt's open
// would hold the caller for ever. Qt therefore sees only a copy of Data.plist in a folder of this
// process's own. The copy is filled from bytes read through a descriptor judged a regular file (or from
// the last good copy, Data.plist.good, when Data.plist is no property list); what
// Qt writes to it is saved to Data.plist through a complete temporary copy, under a lock taken on a
// lock file that is opened without waiting and judged too. Reads take no lock. A lock another program
// keeps is waited for a bounded time only: then nothing is written, and the copy keeps this run's values.

#include <QString>

#include <functional>

namespace ZYX_zox2 {

// The copy, brought up to date first: with Data.plist when that has changed since the copy was filled,
// and Data.plist with what Qt wrote to the copy and was not saved yet.
QString refreshedSettingsCopy();

// A write: under the lock, the copy is brought up to date, qtSync (Qt's sync of the copy, false when Qt
// could not write it) merges the changes into it, and what it wrote is saved to Data.plist through a
// complete temporary copy, and kept beside it as its last good copy. Empty when it was saved (or waits
// for a lock another program holds); otherwise why not, also logged: Data.plist then stays as it was.
QString syncSettingsCopy(const std::function<bool()>& qtSync);

} // namespace ZYX_zox2

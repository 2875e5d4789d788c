#pragma once

#include <QString>

// The line a walk's end-of-run status gains when folders were left out because they could not
// be opened or read: the user learns that the search, sweep or deletion did not see everything.
namespace UnreadableFolders {

// "1 folder could not be read." or "N folders could not be read."; empty for none.
QString line(int count);

// The status, followed by CR LF and the line when any folder could not be read; the status
// unchanged when every folder was read.
QString appendedTo(const QString& status, int count);

}  // namespace UnreadableFolders

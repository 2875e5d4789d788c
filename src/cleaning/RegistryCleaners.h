#pragma once

#include <span>

#include "cleaning/CleanCategories.h"

class CleanRun;
class Clipboard;
class RegistryStore;
class StatusReport;

// The cleaners that remove history lists from the current user's registry, write the settings
// that stop Media Player and the browser from keeping new ones, and empty the clipboard. Each is
// one row of a table: what it does, in order, and the progress line it shows afterwards, whether
// or not the registry work succeeded. A clipboard the desktop would not empty shows why instead,
// and the run is told.
namespace RegistryCleaners {

enum class Work {
    None,            // an unused slot of a row
    DeleteKey,       // deletes keyRoot\key with its values (refused while it has subkeys)
    SetDword,        // writes valueName of keyRoot\key as a REG_DWORD; the key must exist
    SetString,       // writes valueName of keyRoot\key as REG_SZ text; the key must exist
    ClearClipboard,  // empties the system clipboard
};

// One piece of work. Keys lie under HKEY_CURRENT_USER.
struct Operation {
    Work work = Work::None;
    const char* keyRoot = nullptr;
    const char* key = nullptr;  // the key deleted, or the key whose value is written
    const char* valueName = nullptr;
    const char* data = nullptr;  // as the caller of SetRegistryDword/SetRegistryString passes it
};

struct Cleaner {
    const char* name;
    CleanCategories::Step step;
    Operation operations[3];   // done in this order, up to the first unused slot
    const char* progressLine;  // nullptr: the cleaner shows none
};

// Every cleaner, in the order of the clean run's steps.
std::span<const Cleaner> table();

// Does a row's work, then shows its progress line; returns the line shown instead when the work
// was not done (the clipboard kept its content), else nothing.
QString run(const Cleaner& cleaner, RegistryStore& store, StatusReport& status,
            Clipboard& clipboard);

// Plugs every row into the run at its step; work not done is noted on the run. The store, the
// status report and the clipboard must outlive the run.
void plugInto(CleanRun& cleanRun, RegistryStore& store, StatusReport& status, Clipboard& clipboard);

}  // namespace RegistryCleaners

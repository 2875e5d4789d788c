#pragma once

#include <span>

#include "settings/Options.h"

// The keys of pm.ini, section "Clean", with the setting each one holds.
namespace SettingsKeys {

// Check boxes are written as "0"/"1"/"2", options as "True"/"False"; the last-scan stamp and the
// pop-up blocker's button caption as their text.
enum class Form { CheckBox, Option, LastScanStamp, PopupStatus };

struct Key {
    const char* name;
    Form form;
    Options::Box box = {};      // of a CheckBox
    Options::Group group = {};  // of an Option, with its member
    int member = 0;
};

inline constexpr const char* kSection = "Clean";
inline constexpr const char* kFileName = "pm.ini";
inline constexpr const char* kWhiteListFile = "whitelist.ini";
inline constexpr const char* kBlackListFile = "blacklist.ini";

// Every key in the order of the save.
std::span<const Key> saveOrder();
// The same keys in the order of the load.
std::span<const Key> loadOrder();

}  // namespace SettingsKeys

#pragma once

#include <QByteArray>
#include <optional>

// VLC's own settings file, $XDG_CONFIG_HOME/vlc/vlcrc: "name=value" lines in sections such as
// "[qt] # Qt interface", every option VLC leaves at its default written commented out
// ("#qt-recentplay=1").
namespace VlcSettings {

// The file with the option qt-recentplay (whether the Qt interface keeps its recent-media list)
// set to on or off: its line, commented out or not, replaced; else a line added to the [qt]
// section, which is added when missing. Every other byte stays. Nothing when the text is not a
// settings file (it holds a NUL byte).
std::optional<QByteArray> withRecentPlay(const QByteArray& vlcrc, bool on);

}  // namespace VlcSettings

#pragma once

#include <QByteArray>
#include <initializer_list>

// Files in the real formats of the programs whose lists the registry serves.
namespace DesktopListFixtures {

// recently-used.xbel as GTK 3.24 (Debian 12) writes it: made with Gtk.RecentManager from
// python3-gi, adding a text file (gedit), a video in Totem ("Videos"), one in Celluloid and a
// document in LibreOffice.
inline const QByteArray kXbelHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
    ">\n";

inline const QByteArray kXbelGedit =
    "  <bookmark href=\"file:///home/u/Notes%20%C3%A9t%C3%A9.txt\" "
    "added=\"2026-12-15T16:54:01.775363Z\" modified=\"2026-12-15T16:54:03.804329Z\" "
    "visited=\"2026-12-15T16:54:01.775365Z\">\n"
    "    <info>\n"
    "      <metadata owner=\"http://freedesktop.org\">\n"
    "        <mime:mime-type type=\"text/plain\"/>\n"
    "        <bookmark:applications>\n"
    "          <bookmark:application name=\"gedit\" exec=\"&apos;gedit %u&apos;\" "
    "modified=\"2026-12-15T16:54:03.804326Z\" count=\"2\"/>\n"
    "        </bookmark:applications>\n"
    "      </metadata>\n"
    "    </info>\n"
    "  </bookmark>\n";

inline const QByteArray kXbelTotem =
    "  <bookmark href=\"file:///home/u/Videos/holiday.mp4\" added=\"2026-12-15T16:54:01.775416Z\" "
    "modified=\"2026-12-15T16:54:03.804405Z\" visited=\"2026-12-15T16:54:01.775416Z\">\n"
    "    <info>\n"
    "      <metadata owner=\"http://freedesktop.org\">\n"
    "        <mime:mime-type type=\"video/mp4\"/>\n"
    "        <bookmark:applications>\n"
    "          <bookmark:application name=\"Videos\" exec=\"&apos;totem %u&apos;\" "
    "modified=\"2026-12-15T16:54:03.804404Z\" count=\"2\"/>\n"
    "        </bookmark:applications>\n"
    "      </metadata>\n"
    "    </info>\n"
    "  </bookmark>\n";

inline const QByteArray kXbelCelluloid =
    "  <bookmark href=\"file:///home/u/Videos/talk.webm\" added=\"2026-12-15T16:54:01.775432Z\" "
    "modified=\"2026-12-15T16:54:03.804422Z\" visited=\"2026-12-15T16:54:01.775432Z\">\n"
    "    <info>\n"
    "      <metadata owner=\"http://freedesktop.org\">\n"
    "        <mime:mime-type type=\"video/webm\"/>\n"
    "        <bookmark:applications>\n"
    "          <bookmark:application name=\"Celluloid\" exec=\"&apos;celluloid %u&apos;\" "
    "modified=\"2026-12-15T16:54:03.804421Z\" count=\"2\"/>\n"
    "        </bookmark:applications>\n"
    "      </metadata>\n"
    "    </info>\n"
    "  </bookmark>\n";

inline const QByteArray kXbelOffice =
    "  <bookmark href=\"file:///home/u/report.odt\" added=\"2026-12-15T16:54:01.780185Z\" "
    "modified=\"2026-12-15T16:54:03.804437Z\" visited=\"2026-12-15T16:54:01.780186Z\">\n"
    "    <info>\n"
    "      <metadata owner=\"http://freedesktop.org\">\n"
    "        <mime:mime-type type=\"application/vnd.oasis.opendocument.text\"/>\n"
    "        <bookmark:applications>\n"
    "          <bookmark:application name=\"LibreOffice\" exec=\"&apos;soffice %u&apos;\" "
    "modified=\"2026-12-15T16:54:03.804436Z\" count=\"2\"/>\n"
    "        </bookmark:applications>\n"
    "      </metadata>\n"
    "    </info>\n"
    "  </bookmark>\n";

inline const QByteArray kXbelFoot = "</xbel>";  // GTK ends the file without a line end

inline QByteArray xbel(std::initializer_list<QByteArray> bookmarks) {
    QByteArray file = kXbelHead;
    for (const QByteArray& bookmark : bookmarks)
        file += bookmark;
    return file + kXbelFoot;
}

// A file of $XDG_DATA_HOME/RecentDocuments as KIO's KRecentDocument::add writes it (KIO
// src/core/krecentdocument.cpp): a KDesktopFile with Type=Link, the URL written by
// writePathEntry (hence "[$e]", and the home folder as $HOME), the program that opened it, the
// name and icon; KConfig writes a group's keys in name order.
inline QByteArray kdeEntry(const QByteArray& url, const QByteArray& name,
                           const QByteArray& program) {
    return "[Desktop Entry]\nIcon=text-plain\nName=" + name + "\nType=Link\nURL[$e]=" + url +
           "\nX-KDE-LastOpenedWith=" + program + "\n";
}

// $XDG_CONFIG_HOME/vlc/vlc-qt-interface.conf, the QSettings INI file (Qt 5, no codec: text
// outside ASCII as \x escapes) of VLC 3's Qt interface (modules/gui/qt/recents.cpp saves
// "RecentsMRL/list" and the play positions "RecentsMRL/times", newest first). An item with a
// comma is quoted, as QSettings writes it.
inline const QByteArray kVlcHead =
    "[General]\n"
    "filedialog-path=@Variant(\\0\\0\\0\\x11\\0\\0\\0\\x1b\\x66ile:///home/u/Videos)\n"
    "\n"
    "[MainWindow]\n"
    "adv-controls=0\n"
    "status-bar-visible=true\n"
    "\n"
    "[RecentsMRL]\n";
inline const QByteArray kVlcList =
    "list=file:///home/u/Videos/holiday.mp4, https://example.org/live.m3u8, "
    "\"file:///home/u/Videos/a,b.mkv\", file:///home/u/Videos/\\x10d7\\x5d9.mkv\n";
inline const QByteArray kVlcTimes = "times=0, 0, 12000, 500\n";
inline const QByteArray kVlcTail =
    "\n"
    "[OpenDialog]\n"
    "size=@Size(800 600)\n";

// $XDG_CONFIG_HOME/vlc/vlcrc as VLC 3 writes it: options left at their default commented out.
inline const QByteArray kVlcrc =
    "###\n"
    "###  vlc 3.0.21\n"
    "###\n"
    "\n"
    "[qt] # Qt interface\n"
    "\n"
    "# Show notification popup on track change (integer)\n"
    "#qt-notification=1\n"
    "\n"
    "# Save the recently played items in the menu (boolean)\n"
    "#qt-recentplay=1\n"
    "\n"
    "# List of words separated by | to filter (string)\n"
    "#qt-recentplay-filter=\n";

// $XDG_CONFIG_HOME/smplayer/smplayer.ini, SMPlayer's QSettings INI file: Preferences::save writes
// the group "history" with "recents" and "urls" and their sizes ("recents/max_items", which
// QSettings writes with a backslash).
inline const QByteArray kSmplayerHead =
    "[General]\n"
    "mplayer_bin=mpv\n"
    "\n"
    "[history]\n";
inline const QByteArray kSmplayerRecents =
    "recents=/home/u/Music/song.ogg, https://example.org/talk.webm\n";
inline const QByteArray kSmplayerMax = "recents\\max_items=10\n";
inline const QByteArray kSmplayerUrls = "urls=https://example.org/radio.pls\n";
inline const QByteArray kSmplayerTail =
    "urls\\max_items=50\n"
    "\n"
    "[instances]\n"
    "single_instance_enabled=true\n";

// A file of mpv's watch_later folder (mpv's manual, --write-filename-in-watch-later-config:
// the file played as a comment on the first line, then the options to resume with).
inline QByteArray watchLater(const QByteArray& played) {
    return (played.isEmpty() ? QByteArray() : "# " + played + "\n") + "start=123.456000\n";
}

}  // namespace DesktopListFixtures

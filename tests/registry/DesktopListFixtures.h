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

}  // namespace DesktopListFixtures

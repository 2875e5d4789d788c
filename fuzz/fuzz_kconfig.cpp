// The histories kept in other programs' settings files (KDE's KConfig lists, the INI text Qt's
// QSettings writes for VLC and SMPlayer): any bytes are read without harm, a list written
// reads back as the same entries, and a removed line takes nothing else with it.
#include "FuzzFiles.h"
#include "desktop/KConfigHistory.h"
#include "desktop/QtIniText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);

    // KConfig: a list of entries (none of them empty, as the histories keep them) round trips.
    QStringList entries = KConfigHistory::listFromValue(bytes);
    entries.removeAll(QString());
    check(KConfigHistory::listFromValue(KConfigHistory::valueFromList(entries)) == entries,
          "a KConfig list reads back");

    // QSettings text: the first line names the group and the key, the rest is the file.
    const qsizetype end = bytes.indexOf('\n');
    if (end < 0)
        return 0;
    const QByteArray head = bytes.left(end);
    const QByteArray file = bytes.mid(end + 1);
    const qsizetype split = head.indexOf(' ');
    const QByteArray group = split < 0 ? head : head.left(split);
    const QByteArray key = split < 0 ? QByteArray("list") : head.mid(split + 1);
    const std::optional<QtIniText::Line> line = QtIniText::find(file, group, key);
    if (!line)
        return 0;
    check(0 <= line->start && line->start <= line->end && line->end <= file.size(),
          "a line inside");
    if (const auto items = QtIniText::items(line->value)) {
        for (const QByteArray& item : *items)
            QtIniText::decoded(item);
    }
    const QByteArray removed = QtIniText::withLine(file, *line, key, std::nullopt);
    check(removed == file.left(line->start) + file.mid(line->end), "only the key's line goes");
    return 0;
}

// Thunar's uca.xml, the user's file that Dorvane merges its action into: any bytes are either
// refused or merged, and merging again changes nothing more.
#include <QXmlStreamReader>

#include "FuzzFiles.h"
#include "desktop/ThunarActions.h"

namespace {

bool isWellFormed(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    const ShellVerb verb{QStringLiteral("Permanently delete this file"),
                         ShellVerb::Target::Files,
                         {{QStringLiteral("/usr/bin/dorvane"), false}, {QString(), true}}};
    const std::optional<QByteArray> merged = ThunarActions::merge(bytes, verb);
    if (!merged)
        return 0;
    check(isWellFormed(*merged), "the merged file is well-formed");
    const std::optional<QByteArray> again = ThunarActions::merge(*merged, verb);
    check(again.has_value() && *again == *merged, "a second merge changes nothing");
    return 0;
}

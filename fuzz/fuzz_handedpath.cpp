// Paths and command lines that reach Dorvane from outside (a second copy, a file manager's
// command, a shell verb's command line): names of any bytes survive the trip whole, and a
// quoted argument reads back as itself.
#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzFiles.h"
#include "desktop/ShellCommandLine.h"
#include "fs/NativePath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = fuzzBytes(data, size);
    const QString text = NativePath::toText(bytes);
    check(NativePath::toBytes(text) == bytes, "a name's bytes survive as text");
    // Valid UTF-8 is read as its characters.
    const QString decoded = QString::fromUtf8(bytes);
    if (decoded.toUtf8() == bytes)
        check(text == decoded, "valid UTF-8 as its characters");

    const QString argument = QString::fromUtf8(bytes);
    const QList<CommandArgument> parsed =
        ShellCommandLine::parse(QStringLiteral("dorvane ") + ShellCommandLine::quote(argument));
    check(parsed.size() == 2, "one quoted argument stays one");
    if (!parsed[1].isPath)
        check(parsed[1].text == argument, "a quoted argument reads back as itself");
    ShellCommandLine::parse(argument);
    return 0;
}

// Paths and command lines that reach Dorvane from outside (a second copy, a file manager's
// command, a shell verb's command line): names of any bytes survive the trip whole, a quoted
// argument reads back as itself, and a named path made whole is absolute, holds no "." and no
// empty component, and keeps every other component in order.
#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzFiles.h"
#include "desktop/ShellCommandLine.h"
#include "fs/NamedPath.h"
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

    const QByteArray whole = NamedPath::whole(bytes, QByteArrayLiteral("/working/folder"));
    if (bytes.isEmpty()) {
        check(whole.isEmpty(), "an empty path stays empty");
        return 0;
    }
    check(whole.startsWith('/'), "made whole");
    check(!whole.contains("//") && (whole == "/" || !whole.endsWith('/')), "no empty component");
    QList<QByteArray> named =
        (bytes.startsWith('/') ? bytes : "/working/folder/" + bytes).split('/');
    named.removeAll(QByteArray());
    named.removeAll(QByteArrayLiteral("."));
    // ".." is resolved against the file system, which the fuzzer does not control.
    if (!named.contains(QByteArrayLiteral(".."))) {
        QList<QByteArray> components = whole.split('/');
        components.removeAll(QByteArray());
        check(components == named, "every other component kept in order");
        check(NamedPath::whole(whole, QByteArrayLiteral("/elsewhere")) == whole, "stable");
    }
    return 0;
}

#include "fs/NamedPath.h"

#include <stdlib.h>
#include <unistd.h>

#include <QList>
#include <memory>

namespace {

QByteArray joined(const QList<QByteArray>& components) {
    QByteArray path;
    for (const QByteArray& component : components)
        path += '/' + component;
    return path.isEmpty() ? QByteArrayLiteral("/") : path;
}

}  // namespace

namespace NamedPath {

QByteArray whole(const QByteArray& path, const QByteArray& workingFolder) {
    if (path.isEmpty())
        return QByteArray();
    const QByteArray absolute = path.startsWith('/') ? path : workingFolder + '/' + path;
    QList<QByteArray> components;
    for (const QByteArray& component : absolute.split('/')) {
        if (!component.isEmpty() && component != ".")
            components.append(component);
    }
    const qsizetype lastUp = components.lastIndexOf(QByteArrayLiteral(".."));
    if (lastUp < 0)
        return joined(components);
    // The folder ".." leads to is the kernel's to say: after a link it is the parent of the
    // link's target, not the folder that holds the link.
    const QByteArray upTo = joined(components.mid(0, lastUp + 1));
    const std::unique_ptr<char, decltype(&free)> real(realpath(upTo.constData(), nullptr), &free);
    if (!real)
        return joined(components);
    QList<QByteArray> resolved = QByteArray(real.get()).split('/');
    resolved.removeAll(QByteArray());
    return joined(resolved + components.mid(lastUp + 1));
}

QByteArray whole(const QByteArray& path) {
    if (path.startsWith('/'))
        return whole(path, QByteArray());
    const std::unique_ptr<char, decltype(&free)> working(getcwd(nullptr, 0), &free);
    // Without a working folder to name, the path is left for the kernel to resolve.
    return working ? whole(path, QByteArray(working.get())) : path;
}

}  // namespace NamedPath

#include "shredding/UnreadableFolders.h"

namespace UnreadableFolders {

QString line(int count) {
    if (count <= 0)
        return {};
    if (count == 1)
        return QStringLiteral("1 folder could not be read.");
    return QString::number(count) + QStringLiteral(" folders could not be read.");
}

QString appendedTo(const QString& status, int count) {
    if (count <= 0)
        return status;
    return status + QStringLiteral("\r\n") + line(count);
}

}  // namespace UnreadableFolders

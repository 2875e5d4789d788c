#include "shredding/KeptFiles.h"

namespace {

// Enough to see what happened; a message box with thousands of lines helps nobody.
constexpr qsizetype kShownPaths = 20;

}  // namespace

void KeptFiles::note(const QString& path, const ShredResult& result) {
    if (result.kept != KeptReason::None)
        m_entries.append({path, result.kept});
}

QString KeptFiles::reasonText(KeptReason reason) {
    switch (reason) {
        case KeptReason::None:
            break;
        case KeptReason::SymbolicLink:
            return QStringLiteral(
                "a symbolic link that could not be removed; what it points to was not touched");
        case KeptReason::HardLinked:
            return QStringLiteral("it has other names: only this name was removed");
        case KeptReason::NotRegularFile:
            return QStringLiteral(
                "not a regular file (a device, a pipe or a socket): left where it is");
        case KeptReason::FolderNotEmpty:
            return QStringLiteral("a folder that is not empty");
        case KeptReason::ReadOnlyFileSystem:
            return QStringLiteral("on a read-only file system: left where it is");
        case KeptReason::Immutable:
            return QStringLiteral("immutable or append-only: left where it is");
        case KeptReason::NoRightToWrite:
            return QStringLiteral("you may not write to it: left where it is");
        case KeptReason::RunningProgram:
            return QStringLiteral("a running program: left where it is");
        case KeptReason::NotWritable:
            return QStringLiteral("it could not be opened for writing: left where it is");
        case KeptReason::WriteFailed:
            return QStringLiteral("it could not be overwritten to its end: left where it is");
        case KeptReason::NotAsListed:
            return QStringLiteral("no longer the file that was listed: left alone");
        case KeptReason::Unreachable:
            return QStringLiteral("its folder could not be reached: left alone");
    }
    return QString();
}

QString KeptFiles::report() const {
    if (m_entries.isEmpty())
        return QString();
    QString text =
        m_entries.size() == 1
            ? QStringLiteral("This file was not destroyed; its content is still on disk:")
            : QStringLiteral(
                  "%1 files were not destroyed; their content is still on "
                  "disk:")
                  .arg(m_entries.size());
    for (qsizetype i = 0; i < std::min(m_entries.size(), kShownPaths); ++i)
        text += QStringLiteral("\r\n") + m_entries[i].path + QStringLiteral(" (") +
                reasonText(m_entries[i].reason) + ')';
    if (m_entries.size() > kShownPaths)
        text += QStringLiteral("\r\n... and %1 more").arg(m_entries.size() - kShownPaths);
    return text;
}

#include "fs/FolderListing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>

namespace {

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

std::string_view FolderListing::name(std::uint32_t offset) const {
    return std::string_view(m_names.data() + offset);
}

void FolderListing::add(Kind kind, const char* name) {
    if (kind == Kind::Other && m_kept == Entries::FilesAndLinks)
        return;
    const auto offset = std::uint32_t(m_names.size());
    m_names.append(name, std::strlen(name) + 1);
    (kind == Kind::Folder ? m_folders : m_entries).push_back(offset);
}

bool FolderListing::read(int folderFd, std::vector<char>& readBuffer, Entries kept) {
    m_kept = kept;
    m_names.clear();
    m_folders.clear();
    m_entries.clear();
    m_ownInode = 0;
    if (readBuffer.size() < 64 * 1024)
        readBuffer.resize(64 * 1024);

    for (;;) {
        const ssize_t length = getdents64(folderFd, readBuffer.data(), readBuffer.size());
        if (length < 0)
            return false;
        if (length == 0)
            return true;
        for (ssize_t offset = 0; offset < length;) {
            const auto* entry = reinterpret_cast<const dirent64*>(readBuffer.data() + offset);
            offset += entry->d_reclen;
            if (isDotOrDotDot(entry->d_name)) {
                if (entry->d_name[1] == '\0')
                    m_ownInode = entry->d_ino;
                continue;
            }
            switch (entry->d_type) {
                case DT_DIR:
                    add(Kind::Folder, entry->d_name);
                    break;
                case DT_REG:
                case DT_LNK:
                    add(Kind::FileOrLink, entry->d_name);
                    break;
                case DT_UNKNOWN: {
                    struct stat status {};
                    if (fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                        add(Kind::Other, entry->d_name);
                    else if (S_ISDIR(status.st_mode))
                        add(Kind::Folder, entry->d_name);
                    else if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode))
                        add(Kind::FileOrLink, entry->d_name);
                    else
                        add(Kind::Other, entry->d_name);
                    break;
                }
                default:
                    add(Kind::Other, entry->d_name);
                    break;
            }
        }
    }
}

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The entries of one open folder, split into subfolders and the other entries, each in the
// order the file system lists them. Names are kept as the file system stores them, NUL-terminated
// in one buffer that is reused from folder to folder, so that listing a folder allocates nothing
// once the buffers have grown. The kind of each entry comes from the listing itself; an entry is
// looked at separately only where the file system does not say its kind.
class FolderListing {
  public:
    // Which entries besides the subfolders are kept: regular files and symbolic links (never
    // followed; devices, pipes and sockets are nobody's documents), or every one (what must go
    // when a folder is emptied), an entry whose kind cannot be told among them.
    enum class Entries { FilesAndLinks, AllButFolders };

    // Reads every entry of the open folder; false when the folder cannot be read to its end.
    // readBuffer is scratch room for the kernel's answers, shared between listings.
    bool read(int folderFd, std::vector<char>& readBuffer, Entries kept = Entries::FilesAndLinks);

    std::size_t folderCount() const { return m_folders.size(); }
    std::size_t entryCount() const { return m_entries.size(); }
    // Both point into this listing and stay valid until the next read.
    std::string_view folder(std::size_t index) const { return name(m_folders[index]); }
    std::string_view entry(std::size_t index) const { return name(m_entries[index]); }
    // The folder's own inode number as its "." entry gives it; 0 when the listing had none.
    std::uint64_t ownInode() const { return m_ownInode; }

  private:
    enum class Kind { Folder, FileOrLink, Other };

    std::string_view name(std::uint32_t offset) const;
    void add(Kind kind, const char* name);

    Entries m_kept = Entries::FilesAndLinks;
    std::uint64_t m_ownInode = 0;
    std::string m_names;
    std::vector<std::uint32_t> m_folders;
    std::vector<std::uint32_t> m_entries;
};

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The entries of one open folder, split into subfolders and files, each in the order the file
// system lists them. Names are kept as the file system stores them, NUL-terminated in one
// buffer that is reused from folder to folder, so that listing a folder allocates nothing once
// the buffers have grown. The kind of each entry comes from the listing itself; an entry is
// looked at separately only where the file system does not say its kind.
class FolderListing {
  public:
    // Reads every entry of the open folder; false when the folder cannot be read to its end.
    // readBuffer is scratch room for the kernel's answers, shared between listings.
    bool read(int folderFd, std::vector<char>& readBuffer);

    std::size_t folderCount() const { return m_folders.size(); }
    std::size_t fileCount() const { return m_files.size(); }
    // Both point into this listing and stay valid until the next read.
    std::string_view folder(std::size_t index) const { return name(m_folders[index]); }
    std::string_view file(std::size_t index) const { return name(m_files[index]); }

  private:
    enum class Kind { Folder, File, Other };

    std::string_view name(std::uint32_t offset) const;
    void add(Kind kind, const char* name);

    std::string m_names;
    std::vector<std::uint32_t> m_folders;
    std::vector<std::uint32_t> m_files;
};

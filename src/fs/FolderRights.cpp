#include "fs/FolderRights.h"

#include <sys/stat.h>
#include <unistd.h>

void makeFolderChangeable(int folderFd) {
    struct stat status {};
    if (fstat(folderFd, &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != geteuid())
        return;
    const mode_t needed = S_IRUSR | S_IWUSR | S_IXUSR;
    if ((status.st_mode & needed) != needed)
        fchmod(folderFd, (status.st_mode & 07777) | needed);
}

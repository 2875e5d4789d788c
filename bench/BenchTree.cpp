#include "BenchTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <vector>

namespace {

const char* const kExtensions[] = {"txt", "jpg", "png", "docx", "c", "h", "o", "pdf", "html"};
const char* const kStems[] = {"report", "IMG_", "notes", "main", "index", "Budget", "draft"};

QByteArray folderPath(const QByteArray& root, const std::vector<int>& parents, int folder) {
    QByteArray path = "f" + QByteArray::number(folder);
    for (int up = parents[folder]; up >= 0; up = parents[up])
        path = "f" + QByteArray::number(up) + "/" + path;
    return root + "/" + path;
}

}  // namespace

bool BenchTree::create(const QString& root) {
    const QByteArray base = QFile::encodeName(root);
    if (mkdir(base.constData(), 0755) != 0)
        return false;
    std::vector<int> parents(kFolders);
    int file = 0;
    for (int folder = 0; folder < kFolders; ++folder) {
        parents[folder] = folder < 20 ? -1 : (folder - 20) / 10;
        const QByteArray path = folderPath(base, parents, folder);
        if (mkdir(path.constData(), 0755) != 0)
            return false;
        for (int i = 0; i < kFilesPerFolder; ++i, ++file) {
            QByteArray name = kStems[file % 7] + QByteArray::number(file) + ".";
            if (file % 100 == 0)
                name += (file % 300 == 0) ? "TMP" : (file % 200 == 0) ? "Tmp" : "tmp";
            else
                name += kExtensions[file % 9];
            const int fd = open((path + "/" + name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0)
                return false;
            close(fd);
        }
    }
    return true;
}

int BenchTree::expectedMatches() {
    return kFolders * kFilesPerFolder / 100;
}

QStringList BenchTree::onePattern() {
    return {"*.tmp"};
}

QStringList BenchTree::twentyPatterns() {
    return {"*.tmp", "*.bak",  "~*",          "*.old",    "thumbs.db", "*.chk",      "*.gid",
            "*.$$$", "*.dmp",  "*.~*",        "*.---",    "*.prv",     "*.wbk",      "*.xlk",
            "*.err", "#*.swp", "[!a-z]*.sik", "core.###", "*.part",    "report?.bak"};
}

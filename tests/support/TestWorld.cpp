#include "TestWorld.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

TestWorld::TestWorld() : m_environment(QProcessEnvironment::systemEnvironment()) {
    const char* folders[] = {"home", "config", "data", "cache", "runtime", "program", "drive"};
    for (const char* folder : folders)
        QDir(m_root.path()).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    m_environment.insert("HOME", path("home"));
    m_environment.insert("XDG_CONFIG_HOME", path("config"));
    m_environment.insert("XDG_DATA_HOME", path("data"));
    m_environment.insert("XDG_CACHE_HOME", path("cache"));
    m_environment.insert("XDG_STATE_HOME", path("state"));
    m_environment.insert("XDG_RUNTIME_DIR", path("runtime"));
    m_environment.insert("XDG_CONFIG_DIRS", path("xdg"));
    m_environment.insert("DORVANE_HOME", path("program"));
    m_environment.insert("DORVANE_DRIVES", path("drive"));
    m_environment.insert("DORVANE_TEST_WORLD", "1");
    m_environment.remove("windir");
}

void TestWorld::writeFile(const QString& relative, const QByteArray& bytes) const {
    const QString target = path(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray TestWorld::readFile(const QString& relative) const {
    QFile file(path(relative));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QMap<QString, QByteArray> TestWorld::files() const {
    QMap<QString, QByteArray> files;
    QDirIterator walk(root(), QDir::Files | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString relative = walk.next().mid(root().size() + 1);
        const QFileInfo info(path(relative));
        files.insert(relative,
                     info.isSymLink() ? info.symLinkTarget().toUtf8() : readFile(relative));
    }
    return files;
}

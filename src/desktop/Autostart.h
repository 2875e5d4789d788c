#pragma once

#include <QString>

// The entry that starts the program when the user logs in.
class Autostart {
  public:
    virtual ~Autostart() = default;
    // Both leave things as they were, silently, when the entry cannot be written or removed.
    virtual void addEntry() = 0;
    virtual void removeEntry() = 0;
};

// An XDG autostart file, <autostartFolder>/Dorvane.desktop, that runs the quoted program path
// without arguments.
class XdgAutostart : public Autostart {
  public:
    XdgAutostart(QString autostartFolder, QString programPath);
    void addEntry() override;
    void removeEntry() override;

    QString entryPath() const;
    // The desktop entry's text, for a program at programPath.
    static QByteArray desktopEntry(const QString& programPath);

  private:
    QString m_folder;
    QString m_programPath;
};

#pragma once

#include <QByteArray>
#include <QString>

#include "desktop/FileManagerActions.h"

// Dolphin (KDE) reads the service menus of the user's kio/servicemenus folder, and trusts only
// executable ones. An entry is one service menu, offered on every file or on folders, for local
// items only (a copy fetched from elsewhere is never what the user meant).
class KdeServiceMenus : public FileManagerActionWriter {
  public:
    explicit KdeServiceMenus(QString folder);
    bool publish(const ShellVerb& verb) override;

    // <folder>/<id>.desktop
    QString menuPath(const ShellVerb& verb) const;
    static QByteArray menuText(const ShellVerb& verb);

  private:
    QString m_folder;
};

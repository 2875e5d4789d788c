#pragma once

#include <QString>
#include <QUrl>

// The product's web site address, which the "appname" status panel opens and the browser
// toolbar button names. It is kept in site.ini beside pm.ini (section "Product", key
// "WebSite"), for whoever distributes the program to set; while that key is missing or empty,
// Default applies, and Dorvane has no site of its own yet.
class ProductWebSite {
  public:
    static constexpr QLatin1String Default{""};
    static constexpr QLatin1String FileName{"site.ini"};

    explicit ProductWebSite(QString programFolder);

    QString address() const;
    // The address as a link to open: only a web address (http or https) is one, so that an
    // edited setting cannot start a local file or another program; invalid otherwise.
    QUrl link() const;

  private:
    QString m_programFolder;
};

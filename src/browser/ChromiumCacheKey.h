#pragma once

#include <QByteArray>
#include <QString>

// The address inside a key of Chromium's HTTP cache:
// "<credentials>/<upload id>/[_dk_[s_][cn_]<top-frame site> <frame site>[ <nonce>] ]<url>".
class ChromiumCacheKey {
  public:
    // The URL of the key; empty when the key does not have that form.
    static QString url(const QByteArray& key);
};

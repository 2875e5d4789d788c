#pragma once

#include <QByteArray>
#include <QString>

// The address inside a key of Firefox's cache2: "<tags>:<uri>", each tag a letter and a value
// ended by a comma (a comma inside a value doubled), e.g. "O^partitionKey=...,a,:https://x/".
class FirefoxCacheKey {
  public:
    // The URI of the key; empty when the key does not have that form.
    static QString url(const QByteArray& key);
};

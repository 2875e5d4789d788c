#pragma once

#include <QString>

#include "browser/StoreOutcome.h"
#include "browser/TraceListing.h"

// The form entries a Chromium-family profile remembers in "<profile>/Web Data": the values typed
// into web forms, offered again in fields of the same name ("autocomplete", called "autofill" in
// older builds). Saved addresses, payment cards and passwords (in "Login Data") are things the
// user chose to save, not traces of typing, and are never touched.
class ChromiumFormData {
  public:
    explicit ChromiumFormData(QString profileFolder);

    // Deletes every form entry in one transaction.
    StoreOutcome removeEntries() const;
    // The entries removeEntries() would delete, read without changing anything, each named by
    // formEntry(); its outcome is that of removeEntries() on the same file.
    TraceListing listEntries() const;

  private:
    QString path() const;

    QString m_profileFolder;
};

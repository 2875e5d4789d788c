#pragma once

#include "browser/BrowserTraces.h"
#include "cleaning/CleanPreview.h"

// The typed addresses, the visited history or the form data of every browser profile, listed
// from the stores their cleaners change, by the same rules (BrowserTraces). Each item names its
// profile folder first, so that the same address in two profiles makes two items: a row or a
// setting as "<profile folder>: <entry>" (a folder in the home folder as "~/..."), a file by its
// path. A store the clean would leave as it is makes one item, left alone, that says why.
class BrowserTracePreview : public CategoryPreview {
  public:
    // step: TypedUrls, VisitedHistory or AutoComplete.
    BrowserTracePreview(BrowserTraces traces, CleanCategories::Step step, QString homeFolder)
        : m_traces(std::move(traces)), m_step(step), m_homeFolder(std::move(homeFolder)) {}
    CategoryListing list() override;

  private:
    QString profileName(const QString& folder) const;

    BrowserTraces m_traces;
    CleanCategories::Step m_step;
    QString m_homeFolder;
};

#pragma once

#include "browser/BrowserTraces.h"
#include "registry/KeyProvider.h"
#include "registry/ListKeyProvider.h"

class LeftAloneStores;

// The browsers' typed addresses as the list behind "Internet Explorer\TypedURLs": one text value
// per address, named by it. Only the whole list can go: a browser keeps no way to forget one
// typed address without touching the rest of its history, so picking single entries is refused.
class TypedAddressSource final : public ListSource {
  public:
    // Stores left as they were (a running browser, an unknown format) are noted in leftAlone,
    // which must outlive the source.
    TypedAddressSource(BrowserTraces traces, LeftAloneStores& leftAlone);

    State read(QList<ProvidedValue>* entries, QString* error) override;
    bool removeWhere(const Pick& pick, QString* error) override;

  private:
    BrowserTraces m_traces;
    LeftAloneStores& m_leftAlone;
};

// "Software\Policies\Microsoft\Internet Explorer\Control Panel", where FormSuggest = 0 is the
// policy that forms are not suggested: writing it switches the browsers' form suggestions off and
// deletes their saved form entries. The key is there while the user has a browser profile; it
// lists no value of its own (a browser keeps no policy to read back), and every other value
// stays in the private store.
class FormSuggestionsProvider final : public KeyProvider {
  public:
    FormSuggestionsProvider(BrowserTraces traces, LeftAloneStores& leftAlone);

    Key key() const override;
    std::optional<QList<ProvidedValue>> values() override;
    Registry::Result clear() override { return Registry::ERROR_SUCCESS; }
    Registry::Result remove(const QString&) override { return Registry::ERROR_FILE_NOT_FOUND; }
    std::optional<Registry::Result> write(const QString& name, quint32 type,
                                          const QByteArray& data) override;

  private:
    BrowserTraces m_traces;
    LeftAloneStores& m_leftAlone;
};

#include "cleaning/RegistryListPreview.h"

#include "registry/Registry.h"

using Work = RegistryCleaners::Work;

namespace {

QString keyPathOf(const RegistryCleaners::Operation& operation) {
    return QString::fromLatin1(operation.keyRoot) + '\\' + QString::fromLatin1(operation.key);
}

QString shown(const QString& keyPath) {
    return QStringLiteral("HKEY_CURRENT_USER\\") + keyPath;
}

// A value's data as a line: text as it reads, anything else in hex.
QString dataText(const RegistryValue& value) {
    if (value.type == Registry::REG_SZ || value.type == Registry::REG_EXPAND_SZ) {
        QByteArray text = value.data;
        while (text.endsWith('\0'))
            text.chop(1);
        return QString::fromUtf8(text);
    }
    return QString::fromLatin1(value.data.toHex(' '));
}

// An open key, closed with its scope.
class OpenKey {
  public:
    OpenKey(RegistryStore& store, const QString& path) : m_store(store) {
        m_open = store.openKey(Registry::HKEY_CURRENT_USER, path, Registry::KEY_READ, &m_key) ==
                 Registry::ERROR_SUCCESS;
    }
    ~OpenKey() {
        if (m_open)
            m_store.closeKey(m_key);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    bool isOpen() const { return m_open; }
    Registry::Handle handle() const { return m_key; }

  private:
    RegistryStore& m_store;
    Registry::Handle m_key = 0;
    bool m_open = false;
};

}  // namespace

CategoryListing RegistryListPreview::list() {
    CategoryListing listing;
    listing.step = m_row.step;
    for (const RegistryCleaners::Operation& operation : m_row.operations) {
        if (operation.work == Work::None)
            break;
        if (operation.work == Work::DeleteKey)
            listDeletedKey(operation, listing);
        else if (operation.work == Work::SetDword || operation.work == Work::SetString)
            listWrittenValue(operation, listing);
    }
    return listing;
}

void RegistryListPreview::listDeletedKey(const RegistryCleaners::Operation& operation,
                                         CategoryListing& listing) {
    const QString path = keyPathOf(operation);
    const OpenKey key(m_store, path);
    if (!key.isOpen())
        return;
    QString subkey;
    const bool hasSubkeys = m_store.enumKey(key.handle(), 0, &subkey) == Registry::ERROR_SUCCESS;
    QString name;
    RegistryValue value;
    for (quint32 index = 0; m_store.enumValue(key.handle(), index, Registry::AnyRoom, &name,
                                              &value) == Registry::ERROR_SUCCESS;
         ++index) {
        PreviewItem item{
            shown(path) + QStringLiteral(": ") + name + QStringLiteral(" = ") + dataText(value),
            qint64(value.size),
            PreviewItem::State::WillGo,
            {}};
        if (hasSubkeys) {
            item.state = PreviewItem::State::LeftAlone;
            item.reason = QStringLiteral("its key has subkeys and is not deleted");
        }
        listing.items.append(item);
    }
}

void RegistryListPreview::listWrittenValue(const RegistryCleaners::Operation& operation,
                                           CategoryListing& listing) {
    // The cleaner writes only into a key that is there.
    const QString path = keyPathOf(operation);
    if (!OpenKey(m_store, path).isOpen())
        return;
    listing.items.append({shown(path) + QStringLiteral(": ") +
                              QString::fromLatin1(operation.valueName) +
                              QStringLiteral(" set to ") + QString::fromLatin1(operation.data),
                          -1,
                          PreviewItem::State::WillGo,
                          {}});
}

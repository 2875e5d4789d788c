#pragma once

#include <QList>
#include <QPair>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "registry/Registry.h"

// The program's wrapper around the registry. It names a key by a root (HKEY), the path of its
// parent (KeyRoot) and its last part (subkey), joined by one backslash, and reads, writes,
// deletes and lists keys and values there. It keeps no key open between calls.
//
// Values read come back as a QVariant: text (QString), a 32-bit integer (int), bytes
// (QByteArray), the text "Error!" when the key cannot be opened, or nothing (an invalid
// QVariant). REG_EXPAND_SZ text is expanded from the environment given.
class RegistryRoutines {
  public:
    // A listed value: its name and its value as text or integer.
    using ValueItem = QPair<QString, QVariant>;

    // What reading answers when the key cannot be opened or the machine cannot be reached.
    static constexpr QLatin1String ErrorText{"Error!"};
    // Room for value data in the first query when reading, and when listing.
    static constexpr quint32 ReadRoom = 1024;
    static constexpr quint32 ListRoom = 4096;

    RegistryRoutines(RegistryStore& store, QProcessEnvironment environment);

    Registry::Handle HKEY() const { return m_hkey; }
    void setHKEY(Registry::Handle vData) { m_hkey = vData; }
    QString KeyRoot() const { return m_keyRoot; }
    void setKeyRoot(const QString& vData) { m_keyRoot = vData; }
    QString subkey() const { return m_subkey; }
    void setSubkey(const QString& vData) { m_subkey = vData; }

    // True when KeyRoot\subkey can be opened for reading.
    bool KeyExists() const;
    // Creates or opens KeyRoot\KeyName (KeyRoot\subkey without an argument), with every key
    // missing above it; "0" when that worked, else empty text.
    QString CreateKey();
    QString CreateKey(const QString& KeyName);
    // Deletes KeyRoot\KeyName with its values. A key that still has subkeys stays.
    void DeleteKey(const QString& KeyName);
    // Deletes a value of KeyRoot\subkey; the status code of the open or of the deletion.
    int DeleteValue(const QString& valuename);

    // The names of the direct subkeys of KeyName under HKEY (of HKEY itself when KeyName is
    // empty), in the registry's order; empty when the key cannot be opened.
    QStringList EnumRegistryKeys(Registry::Handle HKEY, const QString& KeyName) const;
    // Every value of that key in the registry's order, with its value as listed (see
    // RegistryValueFormat::forListing).
    QList<ValueItem> EnumRegistryValues(Registry::Handle HKEY, const QString& KeyName) const;

    // A value of KeyRoot\subkey: "Error!" when the key cannot be opened, DefaultValue (nothing
    // when left out) when the value is missing or empty.
    QVariant GetRegistryValue(const QString& valuename, const QVariant& DefaultValue = {}) const;
    // Writes a value of KeyRoot\subkey, which must exist already. DType is REG_SZ,
    // REG_EXPAND_SZ or REG_MULTI_SZ (Value as text; for REG_MULTI_SZ with the NULs between
    // the texts), REG_BINARY (bytes) or REG_DWORD (a number or numeric text). False when the
    // key cannot be opened, the write failed, or DType or Value cannot be written.
    bool SetRegistryValue(const QString& valuename, const QVariant& Value, int DType);

    // Reading and writing on a named machine, at KeyPath under HKEY (KeyRoot\subkey when left
    // out). Only this machine can be reached: an empty name, ".", "localhost" or its host
    // name. An unreachable machine reads as "Error!" and writes false; a key that cannot be
    // opened there reads as nothing and writes false; a missing value reads as nothing.
    QVariant ReadRemoteRegistryValue(const QString& sRemoteComputer, Registry::Handle HKEY,
                                     const QString& valuename,
                                     const std::optional<QString>& KeyPath = std::nullopt) const;
    bool WriteRemoteRegistryValue(const QString& sRemoteComputer, Registry::Handle HKEY,
                                  const QString& valuename, const QVariant& Value, int DType,
                                  const std::optional<QString>& KeyPath = std::nullopt);

    // Cuts item before its first NUL character, in place, and returns it.
    static QString TrimNull(QString& item);

    // Whether a machine name names this machine (without regard to case, "\\" allowed before).
    static bool isThisMachine(const QString& machine);

  private:
    QString keyPath(const QString& last) const { return m_keyRoot + QLatin1Char('\\') + last; }
    // Reads a value of an open key whole: a first query into the given room, a second into
    // the size reported when that was too small.
    Registry::Result queryWhole(Registry::Handle key, const QString& name,
                                RegistryValue* value) const;
    QVariant readOpenKey(Registry::Handle key, const QString& name, const QVariant& result) const;
    bool writeOpenKey(Registry::Handle key, const QString& name, const QVariant& Value,
                      int DType) const;

    RegistryStore& m_store;
    QProcessEnvironment m_environment;
    Registry::Handle m_hkey = 0;
    QString m_keyRoot;
    QString m_subkey;
};

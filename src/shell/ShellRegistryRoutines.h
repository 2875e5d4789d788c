#pragma once

#include <QString>

#include "registry/Registry.h"

class Dialogs;

// The registry routines of the shell integration, straight on the registry primitives. A key
// path given to the first three loses one leading and one trailing backslash first; the value
// name "*" stands for the key's default value. The last two report their failures in a message
// box titled "DLL/OCX Register".
class ShellRegistryRoutines {
  public:
    static constexpr QLatin1String MessageTitle{"DLL/OCX Register"};
    static constexpr QLatin1String CreateKeyFailed{
        "An error occured while attempting to to create a registery key."};
    static constexpr QLatin1String OpenKeyFailed{
        "An error occured while attempting to access the registery."};
    static constexpr QLatin1String SetDefaultFailed{
        "An error occured while attempting to set key default value."};

    ShellRegistryRoutines(RegistryStore& store, Dialogs& dialogs);

    // The value as text without its terminating zero, whatever its type; sDefault when the key
    // cannot be opened (for all access, else for reading), the value cannot be read or is empty.
    QString QueryStringValue(Registry::Handle hKey, const QString& sKeyPath,
                             const QString& sValueName, const QString& sDefault) const;
    // Creates the key when needed and writes the value as REG_SZ; false when either failed.
    bool SetStringValue(Registry::Handle hKey, const QString& sKeyPath, const QString& sValueName,
                        const QString& sValue);
    // With a value name deletes that value; with an empty one deletes the key, at the path as
    // given (unstripped).
    bool DeleteKeyOrValue(Registry::Handle hKey, const QString& sKeyPath,
                          const QString& sValueName);
    static QString StripKeySlashes(const QString& sKeyPath);

    bool CreateRegKey(Registry::Handle hKey, const QString& sKeyPath);
    bool SetKeyDefaultValue(Registry::Handle hKey, const QString& sKeyPath, const QString& sValue);

  private:
    static QString valueName(const QString& sValueName);
    void report(const QString& text);

    RegistryStore& m_store;
    Dialogs& m_dialogs;
};

#pragma once

#include <QString>
#include <QVariant>

#include "registry/Registry.h"

class RegistryStore;

// One-shot registry writes: each makes its own RegistryRoutines for root\keyRoot\subkey, does
// one thing and reports nothing. None of them creates a missing key, so a value for a key
// that does not exist is silently not written.

// Writes value as REG_SZ text.
void SetRegistryString(RegistryStore& store, Registry::Handle root, const QString& keyRoot,
                       const QString& subkey, const QString& valueName, const QVariant& value);
// Writes value (a number or numeric text such as "00") as a REG_DWORD.
void SetRegistryDword(RegistryStore& store, Registry::Handle root, const QString& keyRoot,
                      const QString& subkey, const QString& valueName, const QVariant& value);
// Deletes root\keyRoot\keyName with its values; a key that still has subkeys stays.
void DeleteRegistryKey(RegistryStore& store, Registry::Handle root, const QString& keyRoot,
                       const QString& keyName);

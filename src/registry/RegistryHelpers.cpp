#include "registry/RegistryHelpers.h"

#include "registry/RegistryRoutines.h"

namespace {

// Writing never expands environment references, so no environment is needed.
RegistryRoutines routinesFor(RegistryStore& store, Registry::Handle root, const QString& keyRoot,
                             const QString& subkey) {
    RegistryRoutines routines(store, QProcessEnvironment());
    routines.setHKEY(root);
    routines.setKeyRoot(keyRoot);
    routines.setSubkey(subkey);
    return routines;
}

}  // namespace

void SetRegistryString(RegistryStore& store, Registry::Handle root, const QString& keyRoot,
                       const QString& subkey, const QString& valueName, const QVariant& value) {
    routinesFor(store, root, keyRoot, subkey).SetRegistryValue(valueName, value, Registry::REG_SZ);
}

void SetRegistryDword(RegistryStore& store, Registry::Handle root, const QString& keyRoot,
                      const QString& subkey, const QString& valueName, const QVariant& value) {
    routinesFor(store, root, keyRoot, subkey)
        .SetRegistryValue(valueName, value, Registry::REG_DWORD);
}

void DeleteRegistryKey(RegistryStore& store, Registry::Handle root, const QString& keyRoot,
                       const QString& keyName) {
    routinesFor(store, root, keyRoot, keyName).DeleteKey(keyName);
}

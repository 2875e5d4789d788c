#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The program's registry: a tree of keys under a few root keys, each key holding named, typed
// values whose data are plain bytes. It keeps the rules Windows programs expect: names are
// found without regard to case but kept as they were written, subkeys are listed in name order
// (compared in upper case, without regard to case) and values in the order they were created,
// a key that still has subkeys cannot be deleted, and every operation answers with a status
// code numbered as in Win32.
namespace Registry {

// A root key or a key opened by openKey/createKey. Root keys never need opening or closing.
// The constants carry their Win32 names and numbers so that code reads as Windows programs do.
using Handle = quint32;

inline constexpr Handle HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr Handle HKEY_CURRENT_USER = 0x80000001u;
inline constexpr Handle HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr Handle HKEY_USERS = 0x80000003u;
inline constexpr Handle HKEY_CURRENT_CONFIG = 0x80000005u;

inline constexpr bool isRoot(Handle handle) {
    return handle == HKEY_CLASSES_ROOT || handle == HKEY_CURRENT_USER ||
           handle == HKEY_LOCAL_MACHINE || handle == HKEY_USERS || handle == HKEY_CURRENT_CONFIG;
}

// Value type codes.
enum Type : quint32 {
    REG_NONE = 0,
    REG_SZ = 1,         // text with one terminating zero
    REG_EXPAND_SZ = 2,  // text that may hold %NAME% references
    REG_BINARY = 3,
    REG_DWORD = 4,  // 32 bits, little-endian
    REG_DWORD_BIG_ENDIAN = 5,
    REG_LINK = 6,
    REG_MULTI_SZ = 7,  // texts each ended by a zero, then one more zero
    REG_QWORD = 11,
};

// Status codes. (Not named Status: Xlib defines that as a macro.)
enum Result : int {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,         // no such key or value
    ERROR_ACCESS_DENIED = 5,          // the handle lacks the right, or the key has subkeys
    ERROR_INVALID_HANDLE = 6,         // not a root and not an open key
    ERROR_INVALID_PARAMETER = 87,     // a name too long
    ERROR_BAD_PATHNAME = 161,         // a path with a leading or doubled backslash
    ERROR_MORE_DATA = 234,            // the data do not fit the room given
    ERROR_NO_MORE_ITEMS = 259,        // enumeration index past the end
    ERROR_REGISTRY_IO_FAILED = 1016,  // the store could not be read or written
    ERROR_KEY_DELETED = 1018,         // the open key has been deleted since
};

// Access rights asked for when opening a key. Only the value and enumeration rights are checked.
enum Access : quint32 {
    KEY_QUERY_VALUE = 0x0001,
    KEY_SET_VALUE = 0x0002,
    KEY_CREATE_SUB_KEY = 0x0004,
    KEY_ENUMERATE_SUB_KEYS = 0x0008,
    KEY_NOTIFY = 0x0010,
    KEY_CREATE_LINK = 0x0020,
    KEY_READ = 0x20019,
    KEY_WRITE = 0x20006,
    KEY_ALL_ACCESS = 0xF003F,
};

// Room for value data large enough for any value.
inline constexpr quint32 AnyRoom = 0xFFFFFFFFu;

// Longest key name part and value name, in characters.
inline constexpr int MaxKeyNameLength = 255;
inline constexpr int MaxValueNameLength = 16383;

// Text data as the store keeps it: UTF-8 with one terminating zero that the size counts.
inline QByteArray textData(const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.append('\0');
    return bytes;
}

inline QByteArray dwordData(quint32 number) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFFu);
    return bytes;
}

// The parts of a key path. One trailing backslash is allowed; a leading or doubled one is not.
inline Result splitPath(const QString& path, QStringList* parts) {
    parts->clear();
    if (path.isEmpty())
        return ERROR_SUCCESS;
    QStringList split = path.split(QLatin1Char('\\'));
    if (split.size() > 1 && split.last().isEmpty())
        split.removeLast();
    for (const QString& part : split) {
        if (part.isEmpty())
            return ERROR_BAD_PATHNAME;
        if (part.size() > MaxKeyNameLength)
            return ERROR_INVALID_PARAMETER;
    }
    *parts = split;
    return ERROR_SUCCESS;
}

}  // namespace Registry

// One value as the store reports it. size is the size of the stored data, also when they did
// not fit the room given (then data is empty).
struct RegistryValue {
    quint32 type = Registry::REG_NONE;
    QByteArray data;
    quint32 size = 0;
};

// The registry primitives. Paths are key names joined by backslashes below a root or an open
// key; an empty path means that key itself; one trailing backslash is allowed. The empty value
// name is the key's default value. Everything runs on one thread.
//
// Implementations may serve different subtrees from different places; callers see only these
// primitives and their status codes.
class RegistryStore {
  public:
    virtual ~RegistryStore() = default;

    // Opens an existing key; *key receives a handle to close with closeKey.
    virtual Registry::Result openKey(Registry::Handle parent, const QString& path, quint32 access,
                                     Registry::Handle* key) = 0;
    // Opens a key, creating it and every missing key above it first. *created (optional) tells
    // whether the last key was new.
    virtual Registry::Result createKey(Registry::Handle parent, const QString& path, quint32 access,
                                       Registry::Handle* key, bool* created = nullptr) = 0;
    virtual Registry::Result closeKey(Registry::Handle key) = 0;

    // Reads a value into room bytes at most. When the data are larger the answer is
    // ERROR_MORE_DATA, with type and size filled in and no data.
    virtual Registry::Result queryValue(Registry::Handle key, const QString& name, quint32 room,
                                        RegistryValue* value) = 0;
    // Creates or replaces a value. A replaced value keeps its name as first written and its
    // place in the order of values.
    virtual Registry::Result setValue(Registry::Handle key, const QString& name, quint32 type,
                                      const QByteArray& data) = 0;

    // Deletes the key at path together with its values; refused with ERROR_ACCESS_DENIED while it
    // has subkeys, and always for a root key.
    virtual Registry::Result deleteKey(Registry::Handle parent, const QString& path) = 0;
    virtual Registry::Result deleteValue(Registry::Handle key, const QString& name) = 0;

    // The index-th subkey's name in name order; ERROR_NO_MORE_ITEMS past the last.
    virtual Registry::Result enumKey(Registry::Handle key, quint32 index, QString* name) = 0;
    // The index-th value in creation order, its data as in queryValue; ERROR_NO_MORE_ITEMS past the
    // last.
    virtual Registry::Result enumValue(Registry::Handle key, quint32 index, quint32 room,
                                       QString* name, RegistryValue* value) = 0;
};

#include "Registry.h"

#include "RegistryFile.h"
#include "RunKey.h"

#include <QStandardPaths>

#include <cstring>
#include <map>
#include <optional>

namespace murvo::platform::registry {

namespace {

// An open key: the file it lives in (fixed when it was opened), its hive and
// the names on its path as the registry spells them.
struct OpenKey {
    QString file;
    HKEY hive = 0;
    QStringList path;
    REGSAM access = 0;
};

// The handles of the one user-interface thread; no locking needed.
std::map<HKEY, OpenKey>& handles() {
    static std::map<HKEY, OpenKey> table;
    return table;
}

HKEY addHandle(OpenKey key) {
    static HKEY next = 0x100;
    const HKEY handle = next;
    next += 4;
    handles().emplace(handle, std::move(key));
    return handle;
}

std::optional<OpenKey> resolve(HKEY key) {
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return OpenKey{registryFile(), key, {}, KEY_ALL_ACCESS};
    const auto found = handles().find(key);
    if (found == handles().end()) return std::nullopt;
    return found->second;
}

RegKey& hiveOf(RegistryTree& tree, HKEY hive) {
    return hive == HKEY_CURRENT_USER ? tree.currentUser : tree.localMachine;
}

QString nameOf(const char* name) { return name ? QString::fromUtf8(name) : QString(); }

// Splits "A\B\C" into its names; a trailing backslash is allowed. False for a
// leading backslash, an empty name or a name longer than 255 characters.
bool splitPath(const char* subKey, QStringList* names) {
    QString path = nameOf(subKey);
    if (path.isEmpty()) return true;
    if (path.startsWith(QLatin1Char('\\'))) return false;
    if (path.endsWith(QLatin1Char('\\'))) path.chop(1);
    *names = path.split(QLatin1Char('\\'));
    for (const QString& name : *names)
        if (name.isEmpty() || name.size() > 255) return false;
    return true;
}

// Where opening or creating root\subKey starts: the root's key in a tree
// freshly read from its file, and the names below it. Filled in place, as
// `at` points into `tree`.
struct Descent {
    OpenKey parent;
    QStringList names;
    RegistryTree tree;
    RegKey* at = nullptr;
};

LSTATUS descend(HKEY root, const char* subKey, Descent* d) {
    const std::optional<OpenKey> parent = resolve(root);
    if (!parent) return ERROR_INVALID_HANDLE;
    d->parent = *parent;
    if (!splitPath(subKey, &d->names)) return ERROR_BAD_PATHNAME;
    d->tree = loadRegistry(d->parent.file);
    d->at = hiveOf(d->tree, d->parent.hive).walk(d->parent.path);
    return d->at ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

}  // namespace

QString registryFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Murvo/registry.json");
}

LSTATUS RegOpenKeyEx(HKEY root, const char* subKey, DWORD options, REGSAM samDesired, HKEY* result) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = 0;
    if (options != 0) return ERROR_INVALID_PARAMETER;
    Descent d;
    if (const LSTATUS status = descend(root, subKey, &d); status != ERROR_SUCCESS) return status;
    RegKey* at = d.at;
    OpenKey opened{d.parent.file, d.parent.hive, d.parent.path, samDesired};
    for (const QString& name : d.names) {
        at = at->key(name);
        if (!at) return ERROR_FILE_NOT_FOUND;
        opened.path << at->name;
    }
    *result = addHandle(std::move(opened));
    return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyEx(HKEY root, const char* subKey, DWORD, const char*, DWORD options, REGSAM samDesired,
                       const void*, HKEY* result, DWORD* disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = 0;
    if (options != REG_OPTION_NON_VOLATILE) return ERROR_INVALID_PARAMETER;
    Descent d;
    if (const LSTATUS status = descend(root, subKey, &d); status != ERROR_SUCCESS) return status;
    RegKey* at = d.at;
    OpenKey opened{d.parent.file, d.parent.hive, d.parent.path, samDesired};
    bool created = false;
    for (const QString& name : d.names) {
        RegKey* child = at->key(name);
        if (!child) {
            if (!(d.parent.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
            at->keys.push_back(RegKey{name, {}, {}});
            child = &at->keys.back();
            created = true;
        }
        opened.path << child->name;
        at = child;
    }
    if (created) {
        const LSTATUS saved = saveRegistry(d.parent.file, d.tree);
        if (saved != ERROR_SUCCESS) return saved;
    }
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = addHandle(std::move(opened));
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueEx(HKEY key, const char* valueName, DWORD*, DWORD* type, std::uint8_t* data, DWORD* dataSize) {
    const std::optional<OpenKey> open = resolve(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (!(open->access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
    if (data && !dataSize) return ERROR_INVALID_PARAMETER;

    RegistryTree tree = loadRegistry(open->file);
    RegKey* at = hiveOf(tree, open->hive).walk(open->path);
    if (!at) return ERROR_KEY_DELETED;
    const RegValue* stored = at->value(nameOf(valueName));
    if (!stored) return ERROR_FILE_NOT_FOUND;
    RegValue shown = *stored;
    // A Run value whose autostart entry was removed or changed outside the
    // program starts nothing any more: it reads as switched off.
    if (runkey::isRunKey(open->hive, open->path) && !runkey::inEffect(shown.name, shown))
        shown = RegValue{shown.name, REG_SZ, {}};

    const DWORD size = DWORD(shown.data.size());
    if (type) *type = shown.type;
    if (!data) {
        if (dataSize) *dataSize = size;
        return ERROR_SUCCESS;
    }
    if (*dataSize < size) {
        *dataSize = size;
        return ERROR_MORE_DATA;
    }
    if (size > 0) std::memcpy(data, shown.data.constData(), size);
    *dataSize = size;
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueEx(HKEY key, const char* valueName, DWORD, DWORD type, const std::uint8_t* data, DWORD dataSize) {
    const std::optional<OpenKey> open = resolve(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (!(open->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
    if (!data && dataSize > 0) return ERROR_INVALID_PARAMETER;

    RegistryTree tree = loadRegistry(open->file);
    RegKey* at = hiveOf(tree, open->hive).walk(open->path);
    if (!at) return ERROR_KEY_DELETED;
    RegValue fresh{nameOf(valueName), type, QByteArray(reinterpret_cast<const char*>(data), qsizetype(dataSize))};
    RegValue* existing = at->value(fresh.name);
    std::optional<RegValue> before;
    if (existing) {
        before = *existing;
        fresh.name = existing->name;
    }

    // The autostart entry first: if it cannot follow, the value is not stored.
    // Should storing fail after all, the entry goes back to what it was.
    const bool run = runkey::isRunKey(open->hive, open->path);
    const bool beforeInEffect = before && run && runkey::inEffect(before->name, *before);
    if (run) {
        const LSTATUS realised = runkey::realise(fresh.name, &fresh);
        if (realised != ERROR_SUCCESS) return realised;
    }
    if (existing)
        *existing = fresh;
    else
        at->values.push_back(fresh);
    const LSTATUS saved = saveRegistry(open->file, tree);
    if (saved != ERROR_SUCCESS && run) runkey::realise(fresh.name, beforeInEffect ? &*before : nullptr);
    return saved;
}

LSTATUS RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
    return handles().erase(key) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

int openKeyCount() { return int(handles().size()); }

}  // namespace murvo::platform::registry

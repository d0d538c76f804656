#pragma once

// The registry's contents and the file that keeps them.

#include "platform/registry/Registry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace murvo::platform::registry {

struct RegValue {
    QString name;
    DWORD type = REG_NONE;
    QByteArray data;
};

struct RegKey {
    QString name;
    std::vector<RegKey> keys;
    std::vector<RegValue> values;

    // The sub-key or value of that name, compared without regard to case;
    // null when there is none.
    RegKey* key(const QString& name);
    RegValue* value(const QString& name);
    // Follows path from this key; null when a key on it is missing.
    RegKey* walk(const QStringList& path);
};

struct RegistryTree {
    RegKey currentUser;
    RegKey localMachine;
};

// The tree kept in file, read once and again only when the file changed on
// disk. A missing file, or one that cannot be read or is not a well-formed
// registry, gives the empty tree; one too large to be a registry is set aside
// unread (see storedfile::readStored).
RegistryTree loadRegistry(const QString& file);

// Replaces file with tree (a new file, checked and synced, renamed over the
// old one; on failure the old one stays as it was). Returns
// ERROR_SUCCESS, or ERROR_ACCESS_DENIED when the folder or file may not be
// written, ERROR_CANTWRITE for any other failure.
LSTATUS saveRegistry(const QString& file, const RegistryTree& tree);

}  // namespace murvo::platform::registry

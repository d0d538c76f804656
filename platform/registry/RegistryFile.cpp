#include "RegistryFile.h"

#include "platform/StoredFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <map>
#include <optional>

namespace murvo::platform::registry {

namespace {

// The file is a JSON object:
//   {"format": "Murvo registry", "version": 1,
//    "HKEY_CURRENT_USER": KEY, "HKEY_LOCAL_MACHINE": KEY}
// where KEY is {"name": text, "keys": [KEY...], "values": [VALUE...]} and
// VALUE is {"name": text, "type": 0..4294967295, "data": lower-case hex}.
const QString kFormat = QStringLiteral("Murvo registry");
constexpr int kVersion = 1;

bool sameName(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

bool isHex(const QString& text) {
    if (text.size() % 2 != 0) return false;
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
    return true;
}

std::optional<RegValue> valueFromJson(const QJsonValue& json) {
    if (!json.isObject()) return std::nullopt;
    const QJsonObject object = json.toObject();
    const QJsonValue name = object.value(QStringLiteral("name"));
    const QJsonValue type = object.value(QStringLiteral("type"));
    const QJsonValue data = object.value(QStringLiteral("data"));
    if (!name.isString() || !type.isDouble() || !data.isString()) return std::nullopt;
    const double code = type.toDouble();
    if (code < 0 || code > 4294967295.0 || code != double(qint64(code))) return std::nullopt;
    if (!isHex(data.toString())) return std::nullopt;
    return RegValue{name.toString(), DWORD(qint64(code)), QByteArray::fromHex(data.toString().toLatin1())};
}

std::optional<RegKey> keyFromJson(const QJsonValue& json, bool named) {
    if (!json.isObject()) return std::nullopt;
    const QJsonObject object = json.toObject();
    RegKey key;
    if (named) {
        const QJsonValue name = object.value(QStringLiteral("name"));
        if (!name.isString() || name.toString().isEmpty()) return std::nullopt;
        key.name = name.toString();
    }
    const QJsonValue keys = object.value(QStringLiteral("keys"));
    const QJsonValue values = object.value(QStringLiteral("values"));
    if (!keys.isArray() || !values.isArray()) return std::nullopt;
    for (const QJsonValue& child : keys.toArray()) {
        std::optional<RegKey> sub = keyFromJson(child, true);
        if (!sub || key.key(sub->name)) return std::nullopt;
        key.keys.push_back(std::move(*sub));
    }
    for (const QJsonValue& child : values.toArray()) {
        std::optional<RegValue> value = valueFromJson(child);
        if (!value || key.value(value->name)) return std::nullopt;
        key.values.push_back(std::move(*value));
    }
    return key;
}

QJsonObject keyToJson(const RegKey& key, bool named) {
    QJsonArray keys;
    for (const RegKey& sub : key.keys) keys.append(keyToJson(sub, true));
    QJsonArray values;
    for (const RegValue& value : key.values)
        values.append(QJsonObject{{QStringLiteral("name"), value.name},
                                  {QStringLiteral("type"), qint64(value.type)},
                                  {QStringLiteral("data"), QString::fromLatin1(value.data.toHex())}});
    QJsonObject object{{QStringLiteral("keys"), keys}, {QStringLiteral("values"), values}};
    if (named) object.insert(QStringLiteral("name"), key.name);
    return object;
}

std::optional<RegistryTree> treeFromJson(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject root = document.object();
    if (root.value(QStringLiteral("format")).toString() != kFormat ||
        root.value(QStringLiteral("version")).toInt() != kVersion)
        return std::nullopt;
    std::optional<RegKey> user = keyFromJson(root.value(QStringLiteral("HKEY_CURRENT_USER")), false);
    std::optional<RegKey> machine = keyFromJson(root.value(QStringLiteral("HKEY_LOCAL_MACHINE")), false);
    if (!user || !machine) return std::nullopt;
    return RegistryTree{std::move(*user), std::move(*machine)};
}

// The tree of each file as last read or written, and the stamp of the file
// it came from: the file is read again only when someone changed it. Used by
// the one user-interface thread; no locking needed.
struct Loaded {
    storedfile::Stamp stamp;
    RegistryTree tree;
};

std::map<QString, Loaded>& loadedFiles() {
    static std::map<QString, Loaded> files;
    return files;
}

}  // namespace

RegKey* RegKey::key(const QString& wanted) {
    for (RegKey& sub : keys)
        if (sameName(sub.name, wanted)) return &sub;
    return nullptr;
}

RegValue* RegKey::value(const QString& wanted) {
    for (RegValue& v : values)
        if (sameName(v.name, wanted)) return &v;
    return nullptr;
}

RegKey* RegKey::walk(const QStringList& path) {
    RegKey* at = this;
    for (const QString& name : path) {
        at = at->key(name);
        if (!at) return nullptr;
    }
    return at;
}

RegistryTree loadRegistry(const QString& file) {
    Loaded& loaded = loadedFiles()[file];
    if (storedfile::stampOf(file) == loaded.stamp) return loaded.tree;
    // An oversized file is set aside unread and gives the empty tree.
    storedfile::Contents contents = storedfile::readStored(file);
    std::optional<RegistryTree> tree = treeFromJson(contents.bytes);
    loaded = Loaded{contents.stamp, tree ? std::move(*tree) : RegistryTree{}};
    return loaded.tree;
}

LSTATUS saveRegistry(const QString& file, const RegistryTree& tree) {
    const QJsonObject root{{QStringLiteral("format"), kFormat},
                           {QStringLiteral("version"), kVersion},
                           {QStringLiteral("HKEY_CURRENT_USER"), keyToJson(tree.currentUser, false)},
                           {QStringLiteral("HKEY_LOCAL_MACHINE"), keyToJson(tree.localMachine, false)}};
    if (!QDir().mkpath(QFileInfo(file).path())) return ERROR_ACCESS_DENIED;
    // Small, and holding what the user chose: forced to the disk before it
    // replaces the old file.
    storedfile::Failure failure;
    if (!storedfile::replace(file, QJsonDocument(root).toJson(QJsonDocument::Indented), storedfile::Sync::Yes,
                             &failure))
        return failure.code == EACCES || failure.code == EPERM ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE;
    loadedFiles()[file] = Loaded{storedfile::stampOf(file), tree};
    return ERROR_SUCCESS;
}

}  // namespace murvo::platform::registry

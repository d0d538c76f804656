#include "SettingsStore.h"

#include "StoredFile.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QStandardPaths>
#include <QtGlobal>

#include <map>

namespace murvo::platform {

namespace {

// The values of one file, "section/key" to text, and the stamp of the file
// they were read from.
struct Loaded {
    storedfile::Stamp stamp;
    QMap<QString, QString> values;
};

// One file read once, and again only when someone changed it; the one
// user-interface thread uses it, no locking needed.
std::map<QString, Loaded>& loadedFiles() {
    static std::map<QString, Loaded> files;
    return files;
}

const Loaded& load(const QString& file) {
    Loaded& loaded = loadedFiles()[file];
    const storedfile::Stamp now = storedfile::stampOf(file);
    if (now == loaded.stamp) return loaded;
    loaded = Loaded{now, {}};
    // An oversized file is set aside unread: the defaults stand.
    const storedfile::Contents contents = storedfile::readStored(file);
    if (!contents.stamp.exists || contents.stamp.size > storedfile::kSizeLimit) return loaded;
    loaded.stamp = contents.stamp;
    // Read the way Qt reads it, so that every file written before stays
    // readable exactly.
    const QSettings ini(file, QSettings::IniFormat);
    for (const QString& key : ini.allKeys()) loaded.values.insert(key, ini.value(key).toString());
    return loaded;
}

// Written as QSettings writes its INI files, so that either reads the other's.
void appendKey(const QString& key, QByteArray& out) {
    static const char hex[] = "0123456789ABCDEF";
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u == u'/') {
            out += '\\';
        } else if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' ||
                   u == u'-' || u == u'.') {
            out += char(u);
        } else if (u <= 0xff) {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 0xf];
        } else {
            out += "%U";
            for (int shift = 12; shift >= 0; shift -= 4) out += hex[(u >> shift) & 0xf];
        }
    }
}

bool isHexDigit(char16_t u) { return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'); }

void appendValue(const QString& value, QByteArray& out) {
    // A leading "@" marks Qt's typed values; a text's own is doubled.
    const QString text = value.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + value : value;
    const qsizetype start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u';' || u == u',' || u == u'=') needsQuotes = true;
        if (escapeNextIfDigit && isHexDigit(u)) {
            out += "\\x" + QByteArray::number(uint(u), 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (u) {
        case u'\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case u'\a': out += "\\a"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\v': out += "\\v"; break;
        case u'"':
        case u'\\':
            out += '\\';
            out += char(u);
            break;
        default:
            if (u <= 0x1f) {
                out += "\\x" + QByteArray::number(uint(u), 16);
                escapeNextIfDigit = true;
            } else {
                out += QString(c).toUtf8();
            }
        }
    }
    if (needsQuotes || (out.size() > start && (out.at(start) == ' ' || out.back() == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

QByteArray iniText(const QMap<QString, QString>& values) {
    // Sections in order, "General" holding the keys of none.
    std::map<QString, std::vector<std::pair<QString, QString>>> sections;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        if (slash < 0) sections[QString()].emplace_back(it.key(), it.value());
        else sections[it.key().left(slash)].emplace_back(it.key().mid(slash + 1), it.value());
    }
    QByteArray out;
    bool first = true;
    for (const auto& [section, keys] : sections) {
        if (!first) out += '\n';
        first = false;
        out += '[';
        if (section.isEmpty()) out += "General";
        else if (section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0) out += '%' + section.toLatin1();
        else appendKey(section, out);
        out += "]\n";
        for (const auto& [key, value] : keys) {
            appendKey(key, out);
            out += '=';
            appendValue(value, out);
            out += '\n';
        }
    }
    return out;
}

}  // namespace

QString IniSettingsStore::fileFor(const QString& application) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Murvo/") +
           application + QStringLiteral(".ini");
}

QString IniSettingsStore::read(const QString& application, const QString& section, const QString& key,
                               const QString& defaultText) const {
    const Loaded& loaded = load(fileFor(application));
    const auto found = loaded.values.constFind(section + QLatin1Char('/') + key);
    return found == loaded.values.cend() ? defaultText : *found;
}

void IniSettingsStore::save(const QString& application, const QString& section, const QString& key,
                            const QString& text) {
    const QString file = fileFor(application);
    QMap<QString, QString> values = load(file).values;
    values.insert(section + QLatin1Char('/') + key, text);
    QDir().mkpath(QFileInfo(file).path());
    // Small, and not to be made again: forced to the disk before it replaces
    // the old file.
    storedfile::Failure failure;
    if (!storedfile::replace(file, iniText(values), storedfile::Sync::Yes, &failure)) {
        qWarning("Murvo: the settings could not be saved to %s (%s); the earlier ones stay", qPrintable(file),
                 qPrintable(failure.reason));
        return;
    }
    loadedFiles()[file] = Loaded{storedfile::stampOf(file), std::move(values)};
}

}  // namespace murvo::platform

/*
 * Turns a JSON file into one PropertyBag per control, with valueFrom converting each setting.
 * Nothing is reported on failure: Qt's JSON accessors give empty objects for missing or mistyped
 * parts, so bad input simply ends in an empty map or bag.
 */
#include "platform/host/StoredDescription.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace murvo::platform {

namespace {

// Missing fields fall back to 9 points, weight 400 and no styles.
QFont fontFrom(const QJsonObject& o) {
    QFont font(o.value("name").toString());
    font.setPointSizeF(o.value("size").toDouble(9));
    font.setWeight(QFont::Weight(o.value("weight").toInt(400)));
    font.setItalic(o.value("italic").toBool());
    font.setUnderline(o.value("underline").toBool());
    font.setStrikeOut(o.value("strikeout").toBool());
    // The character set has no meaning for fontconfig, which matches by name
    // and falls back per character.
    return font;
}

QVariant valueFrom(const QJsonValue& v, const QDir& folder) {
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        if (o.contains("font")) return QVariant::fromValue(fontFrom(o.value("font").toObject()));
        if (o.contains("picture"))
            return QVariant::fromValue(gdi::Picture::load(folder.filePath(o.value("picture").toString())));
        // An object with neither marker yields an invalid QVariant; its key still enters the bag.
        return {};
    }
    if (v.isDouble()) {
        const double d = v.toDouble();
        // JSON has a single number type, so whole values are stored as integers: 12.0 becomes 12,
        // while 12.5 stays a double.
        if (d == double(qint64(d))) return QVariant::fromValue(qint64(d));
        return d;
    }
    return v.toVariant();
}

}  // namespace

QMap<QString, PropertyBag> readStoredDescription(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    const QJsonObject controls = doc.object().value("controls").toObject();
    // Picture names resolve against this folder, not the working directory.
    const QDir folder = QFileInfo(path).dir();
    QMap<QString, PropertyBag> out;
    for (auto control = controls.begin(); control != controls.end(); ++control) {
        PropertyBag bag;
        const QJsonObject values = control.value().toObject();
        for (auto it = values.begin(); it != values.end(); ++it) bag.setValue(it.key(), valueFrom(it.value(), folder));
        out.insert(control.key(), bag);
    }
    return out;
}

}  // namespace murvo::platform

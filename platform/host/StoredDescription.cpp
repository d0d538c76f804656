#include "platform/host/StoredDescription.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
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

// The pictures of one description by file: the controls that name the same
// file share one picture, read once (all nine buttons name the hand pointer).
using PictureFiles = QHash<QString, gdi::Picture>;

QVariant valueFrom(const QJsonValue& v, const QDir& folder, PictureFiles& pictures) {
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        if (o.contains("font")) return QVariant::fromValue(fontFrom(o.value("font").toObject()));
        if (o.contains("picture")) {
            const QString file = folder.filePath(o.value("picture").toString());
            auto found = pictures.constFind(file);
            if (found == pictures.cend()) found = pictures.insert(file, gdi::Picture::load(file));
            return QVariant::fromValue(*found);
        }
        return {};
    }
    if (v.isDouble()) {
        const double d = v.toDouble();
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
    const QDir folder = QFileInfo(path).dir();
    QMap<QString, PropertyBag> out;
    PictureFiles pictures;
    for (auto control = controls.begin(); control != controls.end(); ++control) {
        PropertyBag bag;
        const QJsonObject values = control.value().toObject();
        for (auto it = values.begin(); it != values.end(); ++it)
            bag.setValue(it.key(), valueFrom(it.value(), folder, pictures));
        out.insert(control.key(), bag);
    }
    return out;
}

}  // namespace murvo::platform

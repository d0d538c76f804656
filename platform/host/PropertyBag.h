#pragma once

// The named values a host keeps for one control instance: its saved
// settings. Keys match without regard to letter case; a key keeps the
// spelling it was first written with, and keys() lists them in that order.

#include "platform/gdi/Picture.h"

#include <QFont>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

Q_DECLARE_METATYPE(murvo::platform::gdi::Picture)

namespace murvo::platform {

class PropertyBag {
public:
    // The value under key converted to T; fallback when the key is missing or
    // its value does not convert to T.
    template <typename T>
    T read(const QString& key, const T& fallback) const {
        const QVariant* v = find(key);
        if (!v) return fallback;
        if constexpr (std::is_same_v<T, QVariant>) {
            return *v;
        } else {
            QVariant copy = *v;
            if (copy.metaType() != QMetaType::fromType<T>() && !copy.convert(QMetaType::fromType<T>())) return fallback;
            return copy.template value<T>();
        }
    }

    // Writes value under key, or leaves the key out (removing an earlier
    // value) when value equals defaultValue: a missing key reads as its default.
    template <typename T>
    void write(const QString& key, const T& value, const T& defaultValue) {
        if (value == defaultValue) remove(key);
        else setValue(key, QVariant::fromValue(value));
    }

    // Writes value under key whatever it is.
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    bool contains(const QString& key) const { return find(key) != nullptr; }
    QStringList keys() const;

private:
    const QVariant* find(const QString& key) const;

    std::vector<std::pair<QString, QVariant>> values_;
};

}  // namespace murvo::platform

/*
 * Keeps the settings in a vector and compares keys one by one without regard to case, which
 * preserves insertion order and leaves at most one entry per key.
 */
#include "platform/host/PropertyBag.h"

namespace murvo::platform {

// The pointer leads into values_, so use it before the next setValue or remove.
const QVariant* PropertyBag::find(const QString& key) const {
    for (const auto& [name, value] : values_)
        if (name.compare(key, Qt::CaseInsensitive) == 0) return &value;
    return nullptr;
}

void PropertyBag::setValue(const QString& key, const QVariant& value) {
    for (auto& [name, stored] : values_) {
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            stored = value;
            return;
        }
    }
    values_.emplace_back(key, value);
}

void PropertyBag::remove(const QString& key) {
    std::erase_if(values_, [&key](const auto& entry) { return entry.first.compare(key, Qt::CaseInsensitive) == 0; });
}

QStringList PropertyBag::keys() const {
    QStringList out;
    for (const auto& entry : values_) out << entry.first;
    return out;
}

}  // namespace murvo::platform

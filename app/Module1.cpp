/*
 * Stores and reads registry values as text (REG_SZ) or 32-bit numbers (REG_DWORD), carried in a
 * QVariant. RegStoreValue and RegFetchValue take a key path: they open the key, hand it to
 * RegWriteValue or RegReadValue and close it again within the same call. RegStoreValue opens but
 * does not create, so a new path needs RegEnsureKey first. No state is kept between calls.
 */
#include "Module1.h"

#include "platform/Screen.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace murvo::app {

namespace reg = platform::registry;

namespace {

QByteArray utf8(const QString& text) { return text.toUtf8(); }

// The 32-bit number a value converts to: numbers and numeric texts round half
// to even; the empty value is 0; anything else, or a number out of range, has
// none.
std::optional<std::int32_t> toLong(const QVariant& value) {
    if (!value.isValid()) return 0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) return std::nullopt;
    const long long rounded = platform::roundHalfEven(number);
    // Checked on the wide type, before the cast could change the value: 2147483647.5 rounds to
    // 2147483648 and is refused.
    if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(rounded);
}

}  // namespace

// A type other than REG_SZ or REG_DWORD writes nothing and reports success.
LSTATUS RegWriteValue(HKEY key, const QString& valueName, int type, const QVariant& value) {
    const QByteArray name = utf8(valueName);
    if (type == int(reg::REG_SZ)) {
        const QString text = value.toString();
        const QByteArray bytes = utf8(text);
        // The length counts characters, not bytes: text beyond the ASCII range
        // keeps only as many of its bytes.
        const auto length = reg::DWORD(std::min<qsizetype>(text.size(), bytes.size()));
        return reg::RegSetValueEx(key, name.constData(), 0, reg::REG_SZ,
                                  reinterpret_cast<const std::uint8_t*>(bytes.constData()), length);
    }
    if (type == int(reg::REG_DWORD)) {
        const std::optional<std::int32_t> number = toLong(value);
        // Refused before the registry is touched, so a value already stored under this name stays.
        if (!number) return reg::ERROR_INVALID_PARAMETER;
        const auto bits = std::uint32_t(*number);
        // REG_DWORD data is little-endian: 258 goes out as 2, 1, 0, 0, and -1 as four bytes of
        // 255.
        const std::uint8_t bytes[4] = {std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16),
                                       std::uint8_t(bits >> 24)};
        return reg::RegSetValueEx(key, name.constData(), 0, reg::REG_DWORD, bytes, 4);
    }
    return reg::ERROR_SUCCESS;
}

// Clears value first, so a failed read leaves it invalid rather than holding an earlier result.
// The first query passes no buffer and learns the type and size; a second one, chosen by type,
// fetches the data.
LSTATUS RegReadValue(HKEY key, const QString& valueName, QVariant& value) {
    const QByteArray name = utf8(valueName);
    value = QVariant();
    reg::DWORD type = reg::REG_NONE;
    reg::DWORD size = 0;
    LSTATUS result = reg::RegQueryValueEx(key, name.constData(), nullptr, &type, nullptr, &size);
    if (result != reg::ERROR_SUCCESS) return result;

    if (type == reg::REG_SZ) {
        QByteArray buffer(qsizetype(size), '\0');
        reg::DWORD read = size;
        result = reg::RegQueryValueEx(key, name.constData(), nullptr, &type,
                                      reinterpret_cast<std::uint8_t*>(buffer.data()), &read);
        if (result == reg::ERROR_SUCCESS) value = QString::fromUtf8(buffer.constData(), read).left(read);
        return result;
    }
    if (type == reg::REG_DWORD) {
        std::uint8_t bytes[4] = {};
        reg::DWORD read = sizeof bytes;
        result = reg::RegQueryValueEx(key, name.constData(), nullptr, &type, bytes, &read);
        if (result == reg::ERROR_SUCCESS)
            value = std::int32_t(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                                 std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
        return result;
    }
    return -1;
}

// RegCreateKeyEx opens a key that already exists, so repeating the call keeps its values.
void RegEnsureKey(HKEY root, const QString& keyPath) {
    HKEY key = 0;
    reg::DWORD disposition = 0;
    reg::RegCreateKeyEx(root, utf8(keyPath).constData(), 0, nullptr, reg::REG_OPTION_NON_VOLATILE,
                        reg::KEY_ALL_ACCESS, nullptr, &key, &disposition);
    reg::RegCloseKey(key);
}

void RegStoreValue(HKEY root, const QString& keyPath, const QString& valueName, const QVariant& value, int type) {
    HKEY key = 0;
    reg::RegOpenKeyEx(root, utf8(keyPath).constData(), 0, reg::KEY_ALL_ACCESS, &key);
    RegWriteValue(key, valueName, type, value);
    reg::RegCloseKey(key);
}

// The read's status is dropped; a name that is not there shows as an invalid QVariant.
QVariant RegFetchValue(HKEY root, const QString& keyPath, const QString& valueName) {
    HKEY key = 0;
    reg::RegOpenKeyEx(root, utf8(keyPath).constData(), 0, reg::KEY_ALL_ACCESS, &key);
    QVariant value;
    RegReadValue(key, valueName, value);
    reg::RegCloseKey(key);
    return value;
}

}  // namespace murvo::app

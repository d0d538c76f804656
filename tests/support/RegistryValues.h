#pragma once

// Setting and reading registry values with their exact bytes, as the tests of
// the registry and of what is stored in it do.

#include "platform/registry/Registry.h"

#include <QByteArray>

#include <cstdint>
#include <utility>

namespace murvo::testing {

inline platform::registry::LSTATUS setRegistryValue(platform::registry::HKEY key, const char* name,
                                                    platform::registry::DWORD type, const QByteArray& data) {
    return platform::registry::RegSetValueEx(key, name, 0, type,
                                             reinterpret_cast<const std::uint8_t*>(data.constData()),
                                             platform::registry::DWORD(data.size()));
}

// The type and bytes of a value; type REG_NONE and absent when it cannot be
// read.
inline std::pair<platform::registry::DWORD, QByteArray> registryValue(platform::registry::HKEY key, const char* name,
                                                                      const QByteArray& absent = {}) {
    namespace reg = platform::registry;
    reg::DWORD type = reg::REG_NONE;
    reg::DWORD size = 0;
    if (reg::RegQueryValueEx(key, name, nullptr, &type, nullptr, &size) != reg::ERROR_SUCCESS)
        return {reg::REG_NONE, absent};
    QByteArray data(qsizetype(size), 'x');
    if (reg::RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<std::uint8_t*>(data.data()), &size) !=
        reg::ERROR_SUCCESS)
        return {reg::REG_NONE, absent};
    return {type, data.left(size)};
}

}  // namespace murvo::testing

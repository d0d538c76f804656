#pragma once

// The program's registry: hives of keys, each key holding sub-keys and named
// values with a type code and their exact bytes. It answers with the result
// codes of the Windows registry calls, so code written against those calls
// keeps its meaning. Key and value names compare without regard to case and
// keep the case they were created with; names and text data are UTF-8.
//
// Everything lives in one file, registryFile(), read afresh on every call and
// replaced as a whole on every change, so a crash leaves the old or the new
// registry, never half of one. A file that cannot be read or understood reads
// as an empty registry; the next change replaces it.
//
// The Run key (SOFTWARE\Microsoft\Windows\CurrentVersion\Run) of either hive
// is also realised as the user's login autostart: see RunKey.h.

#include <QString>

#include <cstdint>

namespace murvo::platform::registry {

using HKEY = std::uintptr_t;
using DWORD = std::uint32_t;
using LSTATUS = std::int32_t;
using REGSAM = DWORD;

// The predefined hives. Both are always open; closing them is a no-op.
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

// Value types.
inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_EXPAND_SZ = 2;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

// Access rights of a key handle. Only the specific rights are modelled, so
// KEY_ALL_ACCESS is their union.
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_ALL_ACCESS = 0x003F;

// Key options. Volatile keys (kept only until the session ends) are not
// supported: asking for one fails with ERROR_INVALID_PARAMETER.
inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_OPTION_VOLATILE = 1;

// What RegCreateKeyEx did.
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Result codes.
inline constexpr LSTATUS ERROR_SUCCESS = 0;
inline constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
inline constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
inline constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
inline constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
inline constexpr LSTATUS ERROR_BAD_PATHNAME = 161;
inline constexpr LSTATUS ERROR_MORE_DATA = 234;
inline constexpr LSTATUS ERROR_CANTWRITE = 1013;
inline constexpr LSTATUS ERROR_KEY_DELETED = 1018;

// $XDG_CONFIG_HOME/Murvo/registry.json (~/.config when XDG_CONFIG_HOME is
// unset), looked up on every call.
QString registryFile();

// Opens the existing key subKey below root (a hive or an open key; an empty
// subKey opens root itself again) and stores its new handle in *result.
// Returns ERROR_SUCCESS, or ERROR_FILE_NOT_FOUND when the key does not exist,
// ERROR_INVALID_HANDLE for a root that is not open, ERROR_BAD_PATHNAME for a
// malformed path, ERROR_INVALID_PARAMETER for options other than 0 or a null
// result. On failure *result is 0, a handle every other call refuses.
LSTATUS RegOpenKeyEx(HKEY root, const char* subKey, DWORD options, REGSAM samDesired, HKEY* result);

// Opens subKey below root, creating it and every missing key on its path
// first (root needs KEY_CREATE_SUB_KEY for that). *disposition, when given,
// tells REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY. Returns ERROR_SUCCESS,
// or the codes of RegOpenKeyEx, ERROR_ACCESS_DENIED / ERROR_CANTWRITE when the
// registry file cannot be written; on failure *result is 0 and nothing changed.
LSTATUS RegCreateKeyEx(HKEY root, const char* subKey, DWORD reserved, const char* keyClass, DWORD options,
                       REGSAM samDesired, const void* securityAttributes, HKEY* result, DWORD* disposition);

// Reads the value valueName (null or "" for the key's default value) of key.
// With data null it only reports the type and, through *dataSize, the size in
// bytes. Otherwise *dataSize is the buffer's size: the bytes are copied and
// *dataSize becomes their number, or, when the buffer is too small, nothing is
// copied, *dataSize becomes the size needed and the result is ERROR_MORE_DATA.
// Returns ERROR_SUCCESS, ERROR_FILE_NOT_FOUND for a missing value,
// ERROR_INVALID_HANDLE, ERROR_ACCESS_DENIED without KEY_QUERY_VALUE,
// ERROR_KEY_DELETED when the key is gone, ERROR_INVALID_PARAMETER for data
// without dataSize.
LSTATUS RegQueryValueEx(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, std::uint8_t* data,
                        DWORD* dataSize);

// Stores dataSize bytes of data as the value valueName of key with the given
// type, replacing any value of that name. Returns ERROR_SUCCESS, or
// ERROR_INVALID_HANDLE, ERROR_ACCESS_DENIED without KEY_SET_VALUE or when the
// registry file (or the Run key's autostart entry) cannot be written,
// ERROR_CANTWRITE for other write failures, ERROR_KEY_DELETED,
// ERROR_INVALID_PARAMETER for null data with a non-zero size, and for the Run
// key the codes of runkey::realise (RunKey.h); on failure the registry is
// unchanged.
LSTATUS RegSetValueEx(HKEY key, const char* valueName, DWORD reserved, DWORD type, const std::uint8_t* data,
                      DWORD dataSize);

// Closes an open key handle. Returns ERROR_SUCCESS (also for a hive), or
// ERROR_INVALID_HANDLE for a handle that is not open.
LSTATUS RegCloseKey(HKEY key);

// How many key handles are open (hives not counted).
int openKeyCount();

}  // namespace murvo::platform::registry

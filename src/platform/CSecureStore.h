#pragma once

#include <QString>
#include <optional>

// The secure value store: strings by key (the account name) under one service name, in a
// JSON file under the app home that only its owner may read or write (0600). Each write
// replaces the file atomically, so a crash never leaves half a file behind.
class CSecureStore
{
public:
    static constexpr const char *kService = "keychain_service";

    // The value stored for key; nothing when absent.
    static std::optional<QString> valueForKey(const QString &key);
    // False when the file could not be written.
    static bool setValue(const QString &key, const QString &value);
    static bool removeKey(const QString &key);

    static QString path();
};

#pragma once
#include "Status.h"

#include <QString>
#include <optional>

namespace orv {

// The reversible text cipher of the administrator password. It works on the
// Windows-1252 bytes of the text; a character the code page cannot hold does
// not come back (the password change refuses such passwords). Its three
// constants live in Crypt.cpp and nowhere else.
class TCrypt {
public:
    static QString Encripta(QStringView plain);
    // nullopt when a pair of characters is not hexadecimal; an odd last digit is ignored.
    static std::optional<QString> Desencripta(QStringView hex);
};

// "unins000.dll": an INI text file, section "Accesso", key "Valore".
class PasswordStore {
public:
    static constexpr const char* FileName = "unins000.dll";

    // The raw stored value; a missing file, section or key reads as empty.
    static Status readValue(const QString& path, QString& value);
    // Deciphered and trimmed; BadFormat when the value is not hexadecimal.
    static Status readPassword(const QString& path, QString& password);
    // Enciphers `password` as given (callers upper-case and trim it) and saves,
    // keeping every other section and key. Atomic: a failure keeps the old value.
    static Status writePassword(const QString& path, const QString& password);
};

} // namespace orv

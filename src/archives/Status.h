#pragma once
// Error values for every file operation: callers must look at them, nothing throws.
#include <QString>

namespace orv {

enum class IoError {
    None,
    CannotCreate, // the file or folder could not be created
    CannotOpen,   // exists but cannot be opened (permissions, locked)
    CannotRead,
    CannotWrite, // includes a full disk and a failed commit
    Locked,      // another workstation held the file too long
    BadName,     // a fiscal code or year that cannot safely name a file
    BadFormat,   // content that cannot be decoded (e.g. a non-hex password store)
    OutOfRange,  // a record position past the end
};

struct [[nodiscard]] Status {
    IoError error = IoError::None;
    QString detail; // for diagnostics only; screens show their own fixed messages

    Status() = default;
    Status(IoError e, QString d = {}) : error(e), detail(std::move(d)) {}
    bool ok() const { return error == IoError::None; }
    explicit operator bool() const { return ok(); }
};

} // namespace orv

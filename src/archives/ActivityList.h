#pragma once
#include "Status.h"

#include <QStringList>

namespace orv {

// "Causali.lst": one activity per line, LF after every line, Windows-1252.
class ActivityList {
public:
    static constexpr const char* FileName = "Causali.lst";

    // Lines in file order, unchanged. A missing or unreadable file is an error
    // that readers treat as an empty list.
    static Status load(const QString& path, QStringList& lines);
    static QStringList parse(QByteArrayView bytes);
    static QByteArray serialize(const QStringList& lines);
    // Replaces the file atomically: a failure leaves the old list in place.
    static Status save(const QString& path, const QStringList& lines);
};

} // namespace orv

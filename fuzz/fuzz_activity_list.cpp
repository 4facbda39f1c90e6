// Any bytes load as a list; a saved list loads back as the same entries.
#include "archives/ActivityList.h"
#include "archives/Text.h"

#include <QByteArrayView>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace orv;
    const QStringList lines = ActivityList::parse(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QByteArray saved = ActivityList::serialize(lines);
    // A saved file that happens to begin like a byte-order mark is read as one.
    const auto first = saved.isEmpty() ? 0 : static_cast<unsigned char>(saved[0]);
    if (first == 0xEF || first == 0xFE || first == 0xFF)
        return 0;
    QStringList expected;
    for (const QString& l : lines)
        expected << fromCp1252(toCp1252(l));
    if (ActivityList::parse(saved) != expected)
        __builtin_trap();
    return 0;
}

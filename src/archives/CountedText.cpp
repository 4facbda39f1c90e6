#include "CountedText.h"

#include "Text.h"

#include <cstring>

namespace orv {

QString readField(const char* record, const FieldDef& f) { return trimmed(fromCp1252(fieldBytes(record, f))); }

void writeField(char* record, const FieldDef& f, QStringView value)
{
    QByteArray bytes = toCp1252(trimmed(value));
    const int len = static_cast<int>(qMin<qsizetype>(bytes.size(), f.capacity()));
    char* dst = record + f.offset;
    dst[0] = static_cast<char>(len);
    std::memcpy(dst + 1, bytes.constData(), len);
    std::memset(dst + 1 + len, 0, f.capacity() - len);
}

} // namespace orv

/*
 * Converts between a QString and a length-prefixed Windows-1252 field, and tells a record left
 * half-written by a power cut from one that was written whole.
 */
#include "CountedText.h"

#include "Text.h"

#include <algorithm>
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
    // The spare bytes must be zeroed: unconfirmedFields takes any nonzero byte after a 0 length as
    // a torn write.
    std::memset(dst + 1 + len, 0, f.capacity() - len);
}

bool unconfirmedFields(const char* record, qint64 offset, int size, const FieldDef* fields, int count)
{
    const auto zero = [](char c) { return c == 0; };
    constexpr qint64 Page = 4096;
    // Bytes from the record's start up to the next 4096-byte boundary: at offset 4000 that is 96
    // bytes; at offset 4096 it is 4096, more than the record, so the first check is skipped.
    const qint64 toPage = (offset / Page + 1) * Page - offset;
    if (toPage < size && std::all_of(record, record + toPage, zero))
        return true;
    for (int i = 0; i < count; ++i) {
        const FieldDef& f = fields[i];
        if (record[f.offset] != 0)
            return false; // a length byte: the record may begin with empty fields
        const char* text = record + f.offset + 1;
        if (!std::all_of(text, text + f.capacity(), zero))
            return true; // text after a length of 0
    }
    return true; // nothing but zeros
}

} // namespace orv

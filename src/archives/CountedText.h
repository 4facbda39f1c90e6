#pragma once
// A CountedText field: one length byte, then up to width-1 text bytes.
#include <QByteArrayView>
#include <QString>

namespace orv {

struct FieldDef {
    const char* name;
    int offset;
    int width; // bytes including the length byte; capacity is width - 1
    constexpr int capacity() const { return width - 1; }
};

// The text bytes of a field. A length byte larger than the capacity is clamped,
// so no file content can make a reader leave its record.
inline QByteArrayView fieldBytes(const char* record, const FieldDef& f)
{
    int len = static_cast<unsigned char>(record[f.offset]);
    if (len > f.capacity())
        len = f.capacity();
    return QByteArrayView(record + f.offset + 1, len);
}

// Decoded and trimmed, as a screen shows it.
QString readField(const char* record, const FieldDef& f);
// Trims, converts to Windows-1252, cuts at the capacity, zeroes the spare bytes.
void writeField(char* record, const FieldDef& f, QStringView value);

} // namespace orv

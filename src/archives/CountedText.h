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

// Whether a record of contiguous fields (`fields` from offset 0, `size` bytes
// in all, at `offset` in its file) can only be what a power cut left of an
// append: all zeros (only the file's new size reached the disk); zeros from
// its first byte to the file's next page boundary inside it (its first page
// lost, a later one written); or zeros up to a byte inside a field whose
// length byte is 0, which writeField never leaves (it zeroes the bytes after a
// field's text). A record kept from before whose fields up to that page
// boundary are all empty reads as unconfirmed too: none is written so (the
// first field, the surname, is never empty), and only a last record is looked at.
bool unconfirmedFields(const char* record, qint64 offset, int size, const FieldDef* fields, int count);

// Decoded and trimmed, as a screen shows it.
QString readField(const char* record, const FieldDef& f);
// Trims, converts to Windows-1252, cuts at the capacity, zeroes the spare bytes.
void writeField(char* record, const FieldDef& f, QStringView value);

} // namespace orv

#pragma once
// A file's bytes as a test reads and writes them, and one member of an XLSX
// (a zip) as a spreadsheet would unpack it.
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTest>
#include <QtEndian>
#include <zlib.h>

namespace orvtest {

// The whole file, or "<missing>" when it cannot be read.
inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void putFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Needs unzip on the PATH; empty when the member is not there.
inline QByteArray unzipped(const QString& xlsx, const QString& member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, member});
    p.waitForFinished();
    return p.readAllStandardOutput();
}

inline quint32 crc32Of(QByteArrayView bytes)
{
    quint32 c = 0xFFFFFFFF;
    for (char b : bytes) {
        c ^= quint8(b);
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? (c >> 1) ^ 0xEDB88320 : c >> 1;
    }
    return ~c;
}

// A raw deflate stream unpacked, or `error` set: it must end exactly with `packed`'s last byte.
inline QByteArray inflated(const QByteArray& packed, quint32 size, QString& error)
{
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    z_stream z{};
    if (::inflateInit2(&z, -15) != Z_OK) {
        error = QStringLiteral("inflateInit2");
        return {};
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    z.avail_in = uInt(packed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int r = ::inflate(&z, Z_FINISH);
    if (r != Z_STREAM_END || z.avail_in != 0 || z.avail_out != 0)
        error = QStringLiteral("not one deflate stream of its size (%1, %2 left in, %3 out)")
                    .arg(r)
                    .arg(z.avail_in)
                    .arg(z.avail_out);
    ::inflateEnd(&z);
    return out;
}

// The parts of a zip whose entries are stored or deflated, read without trusting anything: the
// directory must end the file, each local header must agree with it, the parts must follow each
// other with nothing between them, a deflated part must unpack to its size exactly, and each
// CRC-32 must match. On any fault the parts are empty and `error` says what was wrong.
struct ZipParts {
    QMap<QByteArray, QByteArray> parts;
    QByteArrayList names; // in the file's order
    QString error;
};

inline ZipParts zipParts(const QByteArray& zip)
{
    ZipParts z;
    const auto u16 = [&](qint64 at) {
        return at >= 0 && at + 2 <= zip.size() ? qFromLittleEndian<quint16>(zip.constData() + at) : quint16(0);
    };
    const auto u32 = [&](qint64 at) {
        return at >= 0 && at + 4 <= zip.size() ? qFromLittleEndian<quint32>(zip.constData() + at) : quint32(0);
    };
    const auto fail = [&z](const QString& why) {
        z.parts.clear();
        z.names.clear();
        z.error = why;
        return z;
    };
    const qint64 end = zip.size() - 22;
    if (end < 0 || u32(end) != 0x06054b50)
        return fail(QStringLiteral("no end record at the end"));
    const quint16 count = u16(end + 10);
    const qint64 directory = u32(end + 16);
    if (u16(end + 8) != count || directory + u32(end + 12) != end)
        return fail(QStringLiteral("the end record does not match the directory"));
    qint64 at = directory, next = 0;
    for (int i = 0; i < count; ++i) {
        if (u32(at) != 0x02014b50)
            return fail(QStringLiteral("no directory entry %1").arg(i));
        const quint32 crc = u32(at + 16), packed = u32(at + 20), size = u32(at + 24);
        const quint16 method = u16(at + 10);
        const quint16 nameLength = u16(at + 28);
        const QByteArray name = zip.mid(at + 46, nameLength);
        const qint64 local = u32(at + 42);
        if (method != 0 && method != 8)
            return fail(QString::fromLatin1(name) + QStringLiteral(" is neither stored nor deflated"));
        if (method == 0 && packed != size)
            return fail(QString::fromLatin1(name) + QStringLiteral(": stored, yet of two sizes"));
        if (local != next)
            return fail(QString::fromLatin1(name) + QStringLiteral(" is not where the previous part ends"));
        if (u32(local) != 0x04034b50 || u16(local + 8) != method || u32(local + 14) != crc ||
            u32(local + 18) != packed || u32(local + 22) != size || zip.mid(local + 30, u16(local + 26)) != name)
            return fail(QString::fromLatin1(name) + QStringLiteral(": its local header disagrees"));
        const qint64 data = local + 30 + u16(local + 26) + u16(local + 28);
        if (data + packed > directory)
            return fail(QString::fromLatin1(name) + QStringLiteral(" runs into the directory"));
        QString error;
        const QByteArray bytes = method == 0 ? zip.mid(data, size) : inflated(zip.mid(data, packed), size, error);
        if (!error.isEmpty())
            return fail(QString::fromLatin1(name) + QStringLiteral(": ") + error);
        if (crc32Of(bytes) != crc)
            return fail(QString::fromLatin1(name) + QStringLiteral(": wrong CRC"));
        z.parts.insert(name, bytes);
        z.names.append(name);
        next = data + packed;
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
    }
    if (next != directory || at != end)
        return fail(QStringLiteral("bytes between the parts and the directory"));
    return z;
}

} // namespace orvtest

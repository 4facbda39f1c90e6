/*
 * Reads and writes the activity list. parse chooses the encoding from a leading byte-order mark
 * (UTF-8, UTF-16 little or big endian) or else reads Windows-1252, then splits into lines;
 * serialize writes every line in Windows-1252 ending with LF. load and save wrap these around
 * disk::readSmallFile and replaceFile.
 */
#include "ActivityList.h"

#include "AtomicFile.h"
#include "Text.h"

#include <QStringDecoder>

namespace orv {

QStringList ActivityList::parse(QByteArrayView bytes)
{
    QString text;
    auto starts = [&](std::initializer_list<unsigned char> mark) {
        if (bytes.size() < qsizetype(mark.size()))
            return false;
        qsizetype i = 0;
        for (unsigned char m : mark)
            if (static_cast<unsigned char>(bytes[i++]) != m)
                return false;
        return true;
    };
    if (starts({0xEF, 0xBB, 0xBF})) {
        text = QString::fromUtf8(bytes.sliced(3));
    } else if (starts({0xFF, 0xFE})) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        text = dec(bytes.sliced(2));
    } else if (starts({0xFE, 0xFF})) {
        QStringDecoder dec(QStringDecoder::Utf16BE);
        text = dec(bytes.sliced(2));
    } else {
        text = fromCp1252(bytes);
    }
    // Anything after the first NUL character is dropped, whatever the encoding.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);

    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // CR, LF and CRLF each end one line: "a\r\nb\rc" gives "a", "b", "c", and "a\r\n\nb" gives
        // "a", "", "b".
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // A final line without a terminator is kept, while a trailing terminator adds no empty line.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QByteArray ActivityList::serialize(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines) {
        appendCp1252(out, l);
        out.append('\n');
    }
    return out;
}

Status ActivityList::load(const QString& path, QStringList& lines)
{
    lines.clear();
    QByteArray bytes;
    bool missing = false;
    // A list typed by hand: a few thousand lines at most.
    if (Status st = disk::readSmallFile(path, 16 << 20, bytes, &missing); !st) {
        // A missing file returns its Status without logging anything.
        if (!missing) // the screens show no message for it: the log says why
            qWarning("reading the activity list failed: %s", qUtf8Printable(st.detail));
        return st;
    }
    lines = parse(bytes);
    return {};
}

Status ActivityList::save(const QString& path, const QStringList& lines) { return replaceFile(path, serialize(lines)); }

} // namespace orv

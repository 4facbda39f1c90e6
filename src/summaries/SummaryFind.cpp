// "Trova" through the lines of a summary.
#include "SummaryRules.h"

#include "archives/Text.h"

namespace orv {

namespace {
// Lines and key are Windows-1252 bytes; only A-Z fold to lower case.
bool containsFolded(QByteArrayView item, QByteArrayView lowerKey)
{
    if (lowerKey.isEmpty() || item.size() < lowerKey.size())
        return false;
    const qsizetype last = item.size() - lowerKey.size();
    for (qsizetype i = 0; i <= last; ++i) {
        qsizetype j = 0;
        for (; j < lowerKey.size(); ++j) {
            char c = item[i + j];
            if (c >= 'A' && c <= 'Z')
                c = char(c + 32);
            if (c != lowerKey[j])
                break;
        }
        if (j == lowerKey.size())
            return true;
    }
    return false;
}
} // namespace

qsizetype findNextLine(qsizetype count, const std::function<QByteArrayView(qsizetype, char*)>& lineAt,
                       qsizetype selected, QStringView key, QString& lastKey)
{
    const QString lower = asciiLower(key);
    // A key with a character the code page cannot hold is in no line.
    const QByteArray bytes = toCp1252(lower);
    const bool representable = fromCp1252(bytes) == lower;
    qsizetype found = -1;
    if (count > 0 && representable) {
        const bool again = lower == lastKey && selected >= 0 && selected < count;
        char room[SummaryLineRoom];
        for (qsizetype k = 0; k < count && found < 0; ++k) {
            const qsizetype i = again ? (selected + 1 + k) % count : k;
            if (containsFolded(lineAt(i, room), bytes))
                found = i;
        }
    }
    lastKey = lower;
    return found;
}

qsizetype summaryFindNext(const SummaryLines& lines, qsizetype selected, QStringView key, QString& lastKey)
{
    return findNextLine(
        lines.size(), [&](qsizetype i, char* room) { return lines.bytesAt(i, room); }, selected, key, lastKey);
}

QString& summaryLastKey()
{
    static QString key;
    return key;
}

} // namespace orv

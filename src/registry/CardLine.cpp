#include "CardLine.h"

#include "archives/Text.h"

#include <algorithm>

namespace orv {

namespace {

// Appends `text` cut or filled with blanks on the right to exactly `width` bytes.
void appendPadded(QByteArray& out, QByteArrayView text, int width)
{
    const qsizetype n = std::min<qsizetype>(text.size(), width);
    out.append(text.data(), n);
    if (n < width)
        out.append(width - n, ' ');
}

template <typename Ch> inline char16_t fold(Ch c)
{
    const char16_t u = static_cast<char16_t>(c);
    return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
}

template <typename Ch> bool containsFolded(const Ch* hay, qsizetype hn, const Ch* needle, qsizetype nn)
{
    if (nn == 0 || nn > hn)
        return false;
    const char16_t first = fold(needle[0]);
    for (qsizetype i = 0; i + nn <= hn; ++i) {
        if (fold(hay[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < nn && fold(hay[i + k]) == fold(needle[k]))
            ++k;
        if (k == nn)
            return true;
    }
    return false;
}

} // namespace

QByteArray cardLineBytes(const EmployeeView& card)
{
    using namespace CardLineLayout;
    QByteArray line;
    line.reserve(160);

    QByteArray name;
    name.reserve(101);
    name.append(trimmedBytes(card.bytes(Emp::Cognome)));
    name.append(' ');
    name.append(trimmedBytes(card.bytes(Emp::Nome)));
    appendPadded(line, name, Name);
    line.append("  C.F. ");
    appendPadded(line, trimmedBytes(card.bytes(Emp::CodFisc)), CodFisc);
    line.append("  Citt\xE0: ");
    appendPadded(line, trimmedBytes(card.bytes(Emp::ComuneRes)), ComuneRes);
    line.append("  ");
    appendPadded(line, trimmedBytes(card.bytes(Emp::ProvRes)), ProvRes);
    line.append("  Tel. ");
    appendPadded(line, trimmedBytes(card.bytes(Emp::Recapito)), Recapito);
    line.append("  Da: ");
    appendPadded(line, trimmedBytes(card.bytes(Emp::Assunzione)), Assunzione);
    line.append("  A: ");
    line.append(trimmedBytes(card.bytes(Emp::Scadenza)));
    return line;
}

QString cardLine(const EmployeeView& card) { return fromCp1252(cardLineBytes(card)); }

int compareCardLines(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = fold(a[i].unicode()), y = fold(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void sortCardLines(QStringList& lines)
{
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QString& a, const QString& b) { return compareCardLines(a, b) < 0; });
}

bool containsAsciiFolded(QStringView hay, QStringView needle)
{
    return containsFolded(reinterpret_cast<const char16_t*>(hay.data()), hay.size(),
                          reinterpret_cast<const char16_t*>(needle.data()), needle.size());
}

bool containsAsciiFolded(QByteArrayView hay, QByteArrayView needle)
{
    return containsFolded(reinterpret_cast<const unsigned char*>(hay.data()), hay.size(),
                          reinterpret_cast<const unsigned char*>(needle.data()), needle.size());
}

} // namespace orv

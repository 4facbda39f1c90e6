/*
 * Holds the ten search criteria, turns typed text into Windows-1252 needles and counts how many of
 * them a card matches. It also runs the two archive scans: one gathers the card lines of accepted
 * cards, the other finds the card behind a chosen line.
 */
#include "EmployeeSearch.h"

#include "CardLine.h"
#include "archives/EmployeeArchive.h"
#include "archives/Text.h"

namespace orv {

// Entry i pairs the i-th typed criterion with the card field it searches, so this order must match
// the order of the typed list.
const std::array<SearchField, SearchFieldCount> SearchFields = {{
    {"txtCognome", u"Cognome:", Emp::Cognome},
    {"txtNome", u"Nome:", Emp::Nome},
    {"txtComuneNasc", u"Comune di nascita:", Emp::ComuneNasc},
    {"txtComuneRes", u"Comune di residenza:", Emp::ComuneRes},
    {"txtCodFisc", u"Codice fiscale:", Emp::CodFisc},
    {"txtIva", u"Partita IVA:", Emp::Iva},
    {"txtUfficio", u"Ufficio:", Emp::Ufficio},
    {"txtMansioni", u"Mansioni:", Emp::Mansioni},
    {"txtQualifiche", u"Qualifiche e titoli di studio:", Emp::Qualifiche},
    {"txtNote", u"Note:", Emp::Note},
}};

bool encodeExact(QStringView text, QByteArray& out)
{
    out = toCp1252(text);
    if (out.size() != text.size()) // a character beyond the 16-bit range
        return false;
    // A '?' in the output where the text had another character marks a character that has no
    // Windows-1252 form.
    for (qsizetype i = 0; i < out.size(); ++i)
        if (out[i] == '?' && text[i] != u'?')
            return false;
    return true;
}

EmployeeSearch::EmployeeSearch(const QStringList& typed)
{
    // Typed entries beyond the tenth are ignored.
    for (int i = 0; i < SearchFieldCount && i < typed.size(); ++i) {
        // Blanks alone are no criterion: they neither count nor match (a blank
        // would otherwise match the blank between two names and stand in for a
        // criterion the card fails).
        if (trimmed(typed[i]).isEmpty())
            continue;
        // A criterion counts even when it cannot be encoded. Its needle then stays empty and never
        // matches, so no card reaches count_ and the search lists nothing.
        ++count_;
        QByteArray bytes;
        if (encodeExact(typed[i], bytes))
            needles_[i] = bytes;
    }
}

int EmployeeSearch::matchCount(const EmployeeView& card) const
{
    int m = 0;
    for (int i = 0; i < SearchFieldCount; ++i) {
        if (needles_[i].isEmpty())
            continue;
        // The card field is trimmed before the search, so its padding blanks never take part in a
        // match.
        if (containsAsciiFolded(trimmedBytes(card.bytes(SearchFields[i].field)), needles_[i]))
            ++m;
    }
    return m;
}

Status searchArchive(const QString& folder, const EmployeeSearch& search, QStringList& lines, const CancelFlag* cancel)
{
    lines.clear();
    EmployeeArchive archive(folder);
    Status st = archive.open();
    if (!st)
        return st;
    CardLineSet found;
    st = archive.scan([&](const EmployeeView& card, qint64) {
        if (search.accepts(card))
            found.add(card);
        return !(cancel && cancel->cancelled());
    });
    archive.close();
    if (!st)
        return st;
    lines = found.sorted();
    return {};
}

Status findCardByLine(const QString& folder, QStringView entry, qint64& pos, EmployeeRecord& card)
{
    pos = -1;
    QByteArray wanted;
    // An entry holding a character that no card line can hold skips the scan and leaves pos at -1.
    const bool representable = encodeExact(trimmed(entry), wanted);
    EmployeeArchive archive(folder);
    Status st = archive.open();
    if (!st)
        return st;
    if (representable) {
        st = archive.scan([&](const EmployeeView& view, qint64 p) {
            // The scan never stops on a match, so a later card with the same line replaces an
            // earlier one.
            if (trimmedBytes(cardLineBytes(view)) == QByteArrayView(wanted)) {
                pos = p;
                card = EmployeeRecord(view);
            }
            return true;
        });
    }
    archive.close();
    // After a failed scan no position is reported, even if a match was seen before the failure.
    if (!st)
        pos = -1;
    return st;
}

} // namespace orv

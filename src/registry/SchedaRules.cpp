/*
 * Holds the card screen's rules that need no widget. checkSave and checkPasswordChange run their
 * checks in a fixed order and stop at the first failure, returning its number, kind, text and the
 * field to focus. makeAccessPassword turns a clock reading into the access password. navigate maps
 * a navigation command, the card's 1-based position and the archive size to the step the screen
 * takes.
 */
#include "SchedaRules.h"

#include "archives/Text.h"

namespace orv {

namespace {

// Only ASCII capitals and digits pass, so a lowercase letter or an accented capital fails; an
// empty string passes.
bool lettersAndDigitsOnly(const QString& s)
{
    for (QChar c : s)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

// The paragraphs of the message are split by CR LF pairs, unlike the LF CR pairs of the archive
// failure text.
QString notADate(const QString& what, const QString& date)
{
    return QStringLiteral("Attenzione: la data di ") + what + QLatin1Char(' ') + date +
           QStringLiteral(" non esiste.\r\n\r\n"
                          "Per poter salvare la scheda è necessario indicare una data valida nel formato "
                          "gg/mm/aaaa.");
}

} // namespace

// `n` is raised before each check, so a failure carries its 1-based place among the eleven checks.
// The cognome check fails with 1 and the interval check with 11.
std::optional<CheckFailure> checkSave(const CardText& text)
{
    const auto t = [&](Emp::Field f) { return trimmed(text(f)); };
    using K = CheckFailure::Kind;
    const QString need = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ");
    int n = 0;
    // Every failure is built from the current value of `n`, so the increment must stay before its
    // check.
    auto fail = [&](K kind, QString msg, std::optional<Emp::Field> focus) {
        return std::optional<CheckFailure>(CheckFailure{n, kind, std::move(msg), focus});
    };

    ++n;
    if (t(Emp::Cognome).isEmpty())
        return fail(K::Warning, need + "il cognome del dipendente.", Emp::Cognome);
    ++n;
    if (t(Emp::Nome).isEmpty())
        return fail(K::Warning, need + "il nome del dipendente.", Emp::Nome);
    ++n;
    if (t(Emp::CodFisc).isEmpty())
        return fail(K::Warning, need + "il codice fiscale del dipendente.", Emp::CodFisc);
    ++n;
    // The length is taken from the text as typed, not trimmed. A blank code has already been
    // caught by check 3.
    if (text(Emp::CodFisc).size() != 16)
        return fail(K::Warning, need + "il codice fiscale del dipendente utilizzando sedici cifre.", Emp::CodFisc);
    // The fiscal code names the employee's attendance files: nothing but A-Z and 0-9.
    ++n;
    if (!lettersAndDigitsOnly(text(Emp::CodFisc)))
        return fail(K::Warning,
                    QStringLiteral("Attenzione: il codice fiscale del dipendente può contenere soltanto "
                                   "lettere e cifre."),
                    Emp::CodFisc);
    ++n;
    if (t(Emp::Recapito).isEmpty())
        return fail(K::Warning, need + "il recapito preferenziale del dipendente.", Emp::Recapito);
    ++n;
    // All three required fields are checked for emptiness before any date is parsed, so an empty
    // date gets a Warning and never the "non esiste" Message.
    if (t(Emp::Assunzione).isEmpty())
        return fail(K::Warning, need + "la data di assunzione del dipendente.", Emp::Assunzione);
    ++n;
    if (t(Emp::Scadenza).isEmpty())
        return fail(K::Warning, need + "la data di scadenza del contratto.", Emp::Scadenza);
    ++n;
    if (!IsDate(text(Emp::Assunzione)))
        return fail(K::Message, notADate(QStringLiteral("assunzione"), t(Emp::Assunzione)), Emp::Assunzione);
    ++n;
    if (!IsDate(text(Emp::Scadenza)))
        return fail(K::Message, notADate(QStringLiteral("scadenza del contratto"), t(Emp::Scadenza)), Emp::Scadenza);
    ++n;
    // Only a strictly earlier expiry fails, so the same day for hiring and expiry passes. This
    // failure moves the focus nowhere because it concerns two fields.
    if (parseDate(text(Emp::Assunzione)) > parseDate(text(Emp::Scadenza)))
        return fail(K::Message,
                    QStringLiteral("Attenzione: la data di scadenza del contratto (") + t(Emp::Scadenza) +
                        QStringLiteral(") non può essere anteriore a quella di assunzione del dipendente (") +
                        t(Emp::Assunzione) +
                        QStringLiteral(").\r\n\r\nPer poter salvare la scheda è necessario indicare un "
                                       "intervallo di tempo valido."),
                    std::nullopt);
    return std::nullopt;
}

// The failure numbers are fixed from 1 to 4. An unsaved card fails first, before any field is
// looked at.
std::optional<CheckFailure> checkPasswordChange(std::optional<qint64> position, const CardText& text)
{
    const QString need = QStringLiteral("Attenzione: per cambiare la password è necessario indicare ");
    if (!position)
        return CheckFailure{1, CheckFailure::Warning,
                            QStringLiteral("Attenzione: per creare la password è necessario salvare prima la "
                                           "scheda del dipendente."),
                            std::nullopt};
    if (trimmed(text(Emp::Cognome)).isEmpty())
        return CheckFailure{2, CheckFailure::Warning, need + "il cognome del dipendente.", Emp::Cognome};
    if (trimmed(text(Emp::Nome)).isEmpty())
        return CheckFailure{3, CheckFailure::Warning, need + "il nome del dipendente.", Emp::Nome};
    if (trimmed(text(Emp::CodFisc)).isEmpty())
        return CheckFailure{4, CheckFailure::Warning, need + "il codice fiscale del dipendente.", Emp::CodFisc};
    return std::nullopt;
}

// Date as yyyyMMdd and time as 24-hour HHmmss, so a print at 09:05:07 ends in "090507". Two calls
// in the same second give the same password.
QString makeAccessPassword(const QDateTime& now)
{
    return now.date().toString(QStringLiteral("yyyyMMdd")) + now.time().toString(QStringLiteral("HHmmss"));
}

// An absent position counts as 0, so Next and Previous on a new card both load the first card of a
// non-empty archive.
NavStep navigate(NavCommand command, std::optional<qint64> position, qint64 count)
{
    const qint64 pos = position.value_or(0);
    switch (command) {
    case NavCommand::First:
        return count == 0 ? NavStep{NavStep::EmptyArchive} : NavStep{NavStep::Load, 0};
    case NavCommand::Last:
        return count == 0 ? NavStep{NavStep::EmptyArchive} : NavStep{NavStep::Load, count - 1};
    case NavCommand::Next:
        if (count == 0)
            return NavStep{NavStep::EmptyArchive, -1, true};
        // The 1-based position of the card shown is also the 0-based index of the next one. At
        // card 3 of 5 this loads index 3, which is card 4. At card 5 of 5 it does nothing.
        if (pos < count)
            return NavStep{NavStep::Load, pos};
        return NavStep{NavStep::Nothing};
    case NavCommand::Previous:
        // The first card is tested before the archive size, so Previous at position 1 gives
        // Nothing even if the archive is empty.
        if (pos == 1)
            return NavStep{NavStep::Nothing};
        if (count == 0)
            return NavStep{NavStep::EmptyArchive};
        // Position 3 loads index 1, which is card 2. Positions 2 and 0 both load index 0.
        if (pos <= 2)
            return NavStep{NavStep::Load, 0};
        return NavStep{NavStep::Load, pos - 2};
    }
    return {};
}

} // namespace orv

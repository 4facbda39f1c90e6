/*
 * Loads and saves the payroll settings file and holds the parsers and formatters the settings
 * window uses for the same values. load reads the whole file through readSmallFile, splits it into
 * Key=value lines and hands each known key to its parser, which writes its output only when the
 * value is good. Every refusal is collected as an Italian message that quotes the line and its
 * number. The two ends of the night window are parsed into locals and applied only when
 * checkNightWindow accepts the pair. save writes every key in a fixed order, using the window's
 * own formatters, and replaces the file whole.
 */
#include "PayrollSettings.h"

#include "AtomicFile.h"
#include "Minutes.h"
#include "ProgramFolder.h"
#include "Text.h"

#include <QDate>
#include <QFile>

namespace orv {

namespace {

const QString kEmployer = QStringLiteral("RagioneSociale");
const QString kWeekly = QStringLiteral("OreSettimanali");
const QString kNightFrom = QStringLiteral("NotturnoDalle");
const QString kNightTo = QStringLiteral("NotturnoAlle");
const QString kPatron = QStringLiteral("Patrono");

} // namespace

QString PayrollSettings::path() { return pathIn(ProgramFolder::path()); }

QString PayrollSettings::hoursText(int minutes) { return decimalHoursText(minutes); }

QString PayrollSettings::timeText(int minutes) { return clockText(minutes); }

QString PayrollSettings::patronText(int month, int day)
{
    // Month 0 means no patron day; it is saved as an empty value, which parsePatron reads back as
    // 0 and 0.
    if (month == 0)
        return {};
    // Day first, both zero-padded to two digits: month 10, day 4 gives "04/10".
    return QStringLiteral("%1/%2").arg(day, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

namespace {

// `t` is one or two digits; their value, else -1.
int smallNumber(QStringView t)
{
    // The length is checked first, so the value is at most 99 and cannot overflow.
    if (t.isEmpty() || t.size() > 2)
        return -1;
    int v = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// A value quoted in a message: a line of thousands of characters is not.
QString quoted(QStringView text)
{
    constexpr qsizetype Shown = 60;
    // Longer text is cut to 60 characters plus "...", so one huge line cannot flood the message.
    return u'"' + (text.size() > Shown ? text.left(Shown).toString() + QStringLiteral("...") : text.toString()) + u'"';
}

} // namespace

QString PayrollSettings::parseWeeklyHours(QStringView text, int& minutes)
{
    // Whole hours, or hours and one or two decimals after a comma; a point is
    // taken too, as the program once read it. Nothing else: no sign, no
    // exponent, no "nan".
    const int value = parseDecimalHours(trimmed(text));
    // parseDecimalHours gives -1 for bad text, which this range check also rejects; 60..3600
    // minutes is 1 to 60 hours, so "0,5" (30) is refused.
    if (value < 60 || value > 60 * 60)
        return QStringLiteral("Le ore settimanali ordinarie devono essere un numero da 1 a 60 (ad esempio 40 "
                              "oppure 37,5).");
    minutes = value;
    return {};
}

QString PayrollSettings::parseTime(QStringView text, int& minutes)
{
    const QString t = trimmed(text);
    // The limit 1439 keeps times within one day: "24:00" would be 1440 and is refused here, even
    // though clockText can print it.
    const int value = parseMinutes(t, 24 * 60 - 1);
    if (value < 0)
        return QStringLiteral("L'orario %1 non è valido: indicarlo nel formato hh:mm, da 00:00 a 23:59, ad "
                              "esempio 22:00.")
            .arg(quoted(t));
    minutes = value;
    return {};
}

QString PayrollSettings::checkNightWindow(int from, int to)
{
    // Only equal ends are refused; from later than to is allowed, since the window may wrap past
    // midnight.
    if (from == to)
        return QStringLiteral("L'orario notturno deve finire a un'ora diversa da quella in cui inizia (ad esempio "
                              "dalle 22:00 alle 06:00).");
    return {};
}

QString PayrollSettings::parsePatron(QStringView text, int& month, int& day)
{
    const QString t = trimmed(text);
    // Empty text clears the patron day: both outputs become 0 and no message is returned.
    if (t.isEmpty()) {
        month = day = 0;
        return {};
    }
    const qsizetype slash = t.indexOf(u'/');
    // Without a slash both parts are -1; with a second slash the month part is too long, so
    // "04/10/2024" is refused.
    const int dd = slash < 0 ? -1 : smallNumber(QStringView(t).left(slash));
    const int mm = slash < 0 ? -1 : smallNumber(QStringView(t).mid(slash + 1));
    // Any leap year will do: 29 February is a day that exists.
    if (dd < 0 || mm < 0 || !QDate(2024, mm, dd).isValid())
        return QStringLiteral("Il giorno del santo patrono %1 non è valido: indicarlo nel formato gg/mm, ad "
                              "esempio 04/10, oppure lasciarlo vuoto.")
            .arg(quoted(t));
    month = mm;
    day = dd;
    return {};
}

Status PayrollSettings::load(const QString& path, PayrollSettings& out)
{
    // Starts from the defaults, so a missing file, a failed read or a bad value leaves the default
    // in place.
    out = PayrollSettings{};
    // Ours is a few lines. A larger file is not ours: none of it is used,
    // rather than the part that happens to come first.
    constexpr qint64 MaxSize = 64 * 1024;
    QByteArray bytes;
    bool missing = false;
    if (const Status st = disk::readSmallFile(path, MaxSize, bytes, &missing); !st) {
        // An absent file is the only silent failure: the defaults stay and the status is ok.
        if (missing)
            return {};
        qWarning("reading the payroll settings failed: %s", qUtf8Printable(st.detail));
        // readSmallFile gives BadFormat for a file over MaxSize, which is what this message names;
        // any other failure is reported as unreadable.
        if (st.error == IoError::BadFormat)
            return {IoError::BadFormat, QStringLiteral("Il file delle impostazioni è troppo grande (più di 64 KB) e "
                                                       "non è stato letto: si usano i valori predefiniti.")};
        return {IoError::CannotOpen, QStringLiteral("Il file delle impostazioni non si può leggere: si usano i "
                                                    "valori predefiniti.")};
    }
    // Each value on its own: a bad line loses only its own value.
    QStringList problems;
    // Parsed into locals rather than into out, because each end may be good on its own while the
    // pair is refused.
    int nightFrom = out.nightFrom, nightTo = out.nightTo;
    // Gathers ", riga N" and the quoted line for each good night line, so a refused pair can name
    // its lines; mid(2) later drops the leading comma and space.
    QString nightLines;
    const QStringList lines = fromCp1252(bytes).split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = trimmed(lines[n]);
        const qsizetype eq = line.indexOf(u'=');
        // Blank lines and lines without '=' are skipped silently; unknown keys are too, since no
        // branch below matches them.
        if (line.isEmpty() || eq < 0)
            continue;
        // Keys are matched exactly, case included, after trimming; a key given twice is read
        // twice, and the later good value wins.
        const QString key = trimmed(QStringView(line).left(eq));
        const QStringView value = QStringView(line).mid(eq + 1);
        QString bad;
        if (key == kEmployer)
            out.employer = trimmed(value);
        else if (key == kWeekly)
            bad = parseWeeklyHours(value, out.weeklyMinutes);
        else if (key == kNightFrom || key == kNightTo) {
            bad = parseTime(value, key == kNightFrom ? nightFrom : nightTo);
            if (bad.isEmpty())
                nightLines += QStringLiteral(", riga %1 %2").arg(n + 1).arg(quoted(line));
        } else if (key == kPatron)
            bad = parsePatron(value, out.patronMonth, out.patronDay);
        // n + 1 counts lines from 1, as a user sees them in an editor.
        if (!bad.isEmpty())
            problems << QStringLiteral("- riga %1 %2: %3").arg(n + 1).arg(quoted(line), bad);
    }
    // The two ends of the night window make sense only together.
    if (const QString bad = checkNightWindow(nightFrom, nightTo); bad.isEmpty()) {
        out.nightFrom = nightFrom;
        out.nightTo = nightTo;
    } else {
        // Reached only after at least one night line parsed, since the two defaults differ, so
        // nightLines is never empty here.
        problems << QStringLiteral("- %1: %2").arg(nightLines.mid(2), bad);
    }
    // The good values already stored in out stay in use alongside the BadFormat status.
    if (!problems.isEmpty())
        return {IoError::BadFormat, QStringLiteral("Il file delle impostazioni contiene valori non validi: al loro "
                                                   "posto si usano i valori predefiniti.\n") +
                                        problems.join(u'\n')};
    return {};
}

Status PayrollSettings::save(const QString& path, const PayrollSettings& s)
{
    QByteArray out;
    const auto line = [&out](const QString& key, const QString& value) {
        QString v = value;
        // Line breaks in a value become spaces, so an employer name cannot spill onto a new line
        // that load would read as another key.
        v.replace(u'\n', u' ').replace(u'\r', u' ');
        appendCp1252(out, key + u'=' + v);
        out.append("\r\n");
    };
    line(kEmployer, s.employer);
    line(kWeekly, hoursText(s.weeklyMinutes));
    line(kNightFrom, timeText(s.nightFrom));
    line(kNightTo, timeText(s.nightTo));
    line(kPatron, patronText(s.patronMonth, s.patronDay));
    return replaceFile(path, out);
}

} // namespace orv

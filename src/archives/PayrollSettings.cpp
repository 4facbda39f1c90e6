#include "PayrollSettings.h"

#include "AtomicFile.h"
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

QString PayrollSettings::hoursText(int minutes)
{
    QString t = QString::number(minutes / 60.0, 'f', 2);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t.replace(u'.', u',');
}

QString PayrollSettings::timeText(int minutes)
{
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString PayrollSettings::patronText(int month, int day)
{
    if (month == 0)
        return {};
    return QStringLiteral("%1/%2").arg(day, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

QString PayrollSettings::parseWeeklyHours(QStringView text, int& minutes)
{
    const QString t = trimmed(text).replace(u',', u'.');
    bool ok = false;
    const double hours = t.toDouble(&ok);
    if (!ok || hours < 1 || hours > 60)
        return QStringLiteral("Le ore settimanali ordinarie devono essere un numero da 1 a 60 (ad esempio 40 "
                              "oppure 37,5).");
    minutes = int(hours * 60 + 0.5);
    return {};
}

QString PayrollSettings::parseTime(QStringView text, int& minutes)
{
    const QString t = trimmed(text);
    const QStringList parts = t.split(u':');
    bool h = false, m = false;
    const int hh = parts.size() == 2 ? parts[0].toInt(&h) : -1;
    const int mm = parts.size() == 2 ? parts[1].toInt(&m) : -1;
    if (!h || !m || parts[1].size() != 2 || hh < 0 || hh > 23 || mm < 0 || mm > 59)
        return QStringLiteral("L'orario %1 non è valido: indicarlo nel formato hh:mm, ad esempio 22:00.").arg(t);
    minutes = hh * 60 + mm;
    return {};
}

QString PayrollSettings::parsePatron(QStringView text, int& month, int& day)
{
    const QString t = trimmed(text);
    if (t.isEmpty()) {
        month = day = 0;
        return {};
    }
    const QStringList parts = t.split(u'/');
    bool d = false, m = false;
    const int dd = parts.size() == 2 ? parts[0].toInt(&d) : 0;
    const int mm = parts.size() == 2 ? parts[1].toInt(&m) : 0;
    // Any leap year will do: 29 February is a day that exists.
    if (!d || !m || !QDate(2024, mm, dd).isValid())
        return QStringLiteral("Il giorno del santo patrono %1 non è valido: indicarlo nel formato gg/mm, ad "
                              "esempio 04/10, oppure lasciarlo vuoto.")
            .arg(t);
    month = mm;
    day = dd;
    return {};
}

Status PayrollSettings::load(const QString& path, PayrollSettings& out)
{
    out = PayrollSettings{};
    QByteArray bytes;
    bool missing = false;
    if (const Status st = disk::readSmallFile(path, 64 * 1024, bytes, &missing); !st) {
        if (missing)
            return {};
        qWarning("reading the payroll settings failed: %s", qUtf8Printable(st.detail));
        return {IoError::CannotOpen, QStringLiteral("Il file delle impostazioni non si può leggere: si usano i "
                                                    "valori predefiniti.")};
    }
    PayrollSettings read;
    QString problem;
    for (QString line : fromCp1252(bytes).split(u'\n')) {
        line = trimmed(line);
        const qsizetype eq = line.indexOf(u'=');
        if (line.isEmpty() || eq < 0)
            continue;
        const QString key = trimmed(QStringView(line).left(eq));
        const QStringView value = QStringView(line).mid(eq + 1);
        QString bad;
        if (key == kEmployer)
            read.employer = trimmed(value);
        else if (key == kWeekly)
            bad = parseWeeklyHours(value, read.weeklyMinutes);
        else if (key == kNightFrom)
            bad = parseTime(value, read.nightFrom);
        else if (key == kNightTo)
            bad = parseTime(value, read.nightTo);
        else if (key == kPatron)
            bad = parsePatron(value, read.patronMonth, read.patronDay);
        if (!bad.isEmpty() && problem.isEmpty())
            problem = bad;
    }
    if (!problem.isEmpty())
        return {IoError::BadFormat, QStringLiteral("Il file delle impostazioni contiene un valore non valido: si "
                                                   "usano i valori predefiniti.\n") +
                                        problem};
    out = read;
    return {};
}

Status PayrollSettings::save(const QString& path, const PayrollSettings& s)
{
    QByteArray out;
    const auto line = [&out](const QString& key, const QString& value) {
        QString v = value;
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

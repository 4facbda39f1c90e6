/*
 * Keeps a count of wrong passwords per login and per terminal in a small text file, and a log of
 * locks for the administrator. GuardState::wrong drops failures outside the one-minute window; on
 * the fifth failure within it, it clears them and starts a lock that doubles with each earlier
 * lock. serialize and parse carry that state as three keyword lines. TerminalGuard builds file
 * names from filtered login and host names, saves state through replaceFile, and appends lock
 * lines to a log capped at its latest 2000 lines.
 */
#include "TerminalGuard.h"

#include "AtomicFile.h"
#include "DiskSteps.h"
#include "Text.h"

#include <QList>
#include <QSysInfo>
#include <algorithm>

namespace orv {

namespace {

// The log keeps its latest lines: years of locks stay a small file.
constexpr int LogLines = 2000;
// Neither the log nor readLog reads a file larger than 1 MiB.
constexpr qint64 LogLimit = 1 << 20;

// Keeps only ASCII letters, digits and '-', at most 64 of them, so the result cannot hold a path
// separator.
QString safeName(const QString& text)
{
    QString out;
    for (QChar c : text)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
            out += c;
    return out.left(64);
}

} // namespace

qint64 GuardState::wrong(qint64 now)
{
    // Failures stamped after `now` (a clock set back) are dropped too, and so is one exactly 60
    // seconds old.
    std::erase_if(failures, [now](qint64 t) { return t > now || now - t >= FailureWindowSecs; });
    failures.push_back(now);
    if (int(failures.size()) < MaxFailures)
        return 0;
    failures.clear();
    qint64 secs = FirstLockSecs;
    // The doubling stops once the cap is reached, so a large lock count cannot overflow: with 0
    // locks 30 s, then 60, 120, 240, 480, and 960 clamped to 900.
    for (int i = 0; i < locks && secs < LongestLockSecs; ++i)
        secs *= 2;
    secs = std::min(secs, LongestLockSecs);
    ++locks;
    lockedUntil = now + secs;
    return secs;
}

QByteArray GuardState::serialize() const
{
    // Output such as "locks 2\nuntil 500\nfailures 490 495\n".
    QByteArray out = "locks " + QByteArray::number(locks) + "\nuntil " + QByteArray::number(lockedUntil) + "\nfailures";
    for (qint64 t : failures)
        out += ' ' + QByteArray::number(t);
    return out + '\n';
}

GuardState GuardState::parse(QByteArrayView bytes)
{
    GuardState s;
    for (const QByteArray& line : QByteArray(bytes.data(), bytes.size()).split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        bool ok = true;
        // Lines with an unknown keyword or the wrong word count are skipped; locks is clamped to
        // 0-64 and at most five failure stamps are read.
        if (words.value(0) == "locks" && words.size() == 2)
            s.locks = std::clamp(words[1].toInt(&ok), 0, 64);
        else if (words.value(0) == "until" && words.size() == 2)
            s.lockedUntil = std::max<qint64>(words[1].toLongLong(&ok), 0);
        else if (words.value(0) == "failures")
            for (int i = 1; i < words.size() && ok && i <= MaxFailures; ++i)
                s.failures.push_back(words[i].toLongLong(&ok));
        // One bad number empties the whole state instead of keeping part of it.
        if (!ok)
            return {};
    }
    return s;
}

TerminalGuard::TerminalGuard(QString folder, QString login, QString terminal)
    : folder_(std::move(folder)), login_(std::move(login)), terminal_(safeName(terminal))
{
    if (terminal_.isEmpty())
        terminal_ = QStringLiteral("terminale");
}

QString TerminalGuard::terminalName()
{
    const QString name = safeName(QSysInfo::machineHostName());
    return name.isEmpty() ? QStringLiteral("terminale") : name;
}

QString TerminalGuard::statePath() const
{
    // folder_ is joined without a separator, so it must already end with one.
    return folder_ + QStringLiteral("Tentativi_") + safeName(login_) + u'_' + terminal_ + QStringLiteral(".txt");
}

QString TerminalGuard::logPath() const { return folder_ + QLatin1String(TerminalLogName); }

GuardState TerminalGuard::load() const
{
    QByteArray bytes;
    // The read is capped at 4096 bytes; any failure, including a missing file, gives a fresh
    // state.
    if (!disk::readSmallFile(statePath(), 4096, bytes))
        return {};
    return GuardState::parse(bytes);
}

Status TerminalGuard::save(const GuardState& state) const { return replaceFile(statePath(), state.serialize()); }

Status TerminalGuard::log(const QString& stamp, int attempts, qint64 lockSecs) const
{
    QByteArray old;
    bool missing = false;
    // A missing log starts empty; any other read error stops here.
    if (Status st = disk::readSmallFile(logPath(), LogLimit, old, &missing); !st && !missing)
        return st; // a log that cannot be read is not replaced by one line
    QList<QByteArray> lines = old.split('\n');
    // A trailing newline leaves an empty last element, which is removed so the file gets no blank
    // lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const QString line = stamp + u'\t' + terminal_ + u'\t' + login_ + u'\t' +
                         QStringLiteral("%1 password errate\tbloccato per %2 s").arg(attempts).arg(lockSecs);
    lines.append(toCp1252(line));
    // Keeps only the newest LogLines entries, dropping the oldest from the front.
    if (lines.size() > LogLines)
        lines = lines.mid(lines.size() - LogLines);
    return replaceFile(logPath(), lines.join('\n') + '\n');
}

Status TerminalGuard::readLog(const QString& folder, QStringList& lines)
{
    lines.clear();
    QByteArray bytes;
    bool missing = false;
    // A missing log is not an error: the list stays empty and the status is ok.
    Status st = disk::readSmallFile(folder + QLatin1String(TerminalLogName), LogLimit, bytes, &missing);
    if (!st)
        return missing ? Status() : st;
    for (const QByteArray& l : bytes.split('\n'))
        if (!l.isEmpty())
            lines << fromCp1252(l);
    return {};
}

} // namespace orv

/*
 * Reads and writes the enciphered administrator password, kept as the Valore key of the Accesso
 * section in a small Windows-1252 INI file. readLines loads the file as a list of lines with CRLF
 * turned into LF, and isSectionHeader and isKeyLine classify each line, comparing names
 * case-insensitively. readValue takes the first key inside the section and readPassword deciphers
 * it with TCrypt; writePassword edits the same line list in place, keeping every other line, and
 * saves the whole file through replaceFile.
 */
#include "PasswordStore.h"

#include "AtomicFile.h"
#include "Text.h"

namespace orv {

namespace {

const QString kSection = QStringLiteral("Accesso");
const QString kKey = QStringLiteral("Valore");

bool isSectionHeader(const QString& line, QString* name = nullptr)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool isKeyLine(const QString& line, QString* value)
{
    // Only the first '=' splits, so the value may itself contain '='; the key part is trimmed
    // before the comparison.
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0 || line.left(eq).trimmed().compare(kKey, Qt::CaseInsensitive) != 0)
        return false;
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return true;
}

Status readLines(const QString& path, QStringList& lines, bool& exists)
{
    lines.clear();
    QByteArray bytes;
    bool missing = false;
    // Ours holds one short line; a bigger file is not ours.
    const Status st = disk::readSmallFile(path, 64 * 1024, bytes, &missing);
    // A missing file is not an error: it reads as no lines, and a write then starts the file with
    // the section.
    exists = !missing;
    if (missing)
        return {};
    if (!st)
        return st;
    QString text = fromCp1252(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines = text.split(u'\n');
    // Drops the empty piece after a final newline; writePassword ends every line with CRLF, so
    // without this each save would add a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return {};
}

} // namespace

Status PasswordStore::readValue(const QString& path, QString& value)
{
    value.clear();
    QStringList lines;
    bool exists = false;
    if (Status st = readLines(path, lines, exists); !st)
        return st;
    bool inSection = false;
    for (const QString& line : lines) {
        QString name;
        if (isSectionHeader(line, &name)) {
            // Every header sets or clears the flag, so a Valore key in a later, different section
            // is not taken.
            inSection = name.compare(kSection, Qt::CaseInsensitive) == 0;
            continue;
        }
        // The first key line in the section wins; if there is none, value stays empty and the
        // status is still ok.
        if (inSection && isKeyLine(line, &value))
            return {};
    }
    return {};
}

Status PasswordStore::readPassword(const QString& path, QString& password)
{
    password.clear();
    QString value;
    if (Status st = readValue(path, value); !st)
        return st;
    const std::optional<QString> plain = TCrypt::Desencripta(value);
    if (!plain)
        return {IoError::BadFormat, QStringLiteral("stored value is not hexadecimal")};
    password = trimmed(*plain);
    return {};
}

Status PasswordStore::writePassword(const QString& path, const QString& password)
{
    QStringList lines;
    bool exists = false;
    if (Status st = readLines(path, lines, exists); !st)
        return st;
    const QString entry = kKey + u'=' + TCrypt::Encripta(password);

    // Replace the key inside [Accesso], add it to the section, or add the section.
    qsizetype sectionAt = -1;
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        QString name;
        if (isSectionHeader(lines[i], &name)) {
            // Stops at the next header after ours, so a key is never taken from another section;
            // sectionAt still marks our header for the insert below.
            if (sectionAt >= 0)
                break; // left our section without finding the key
            if (name.compare(kSection, Qt::CaseInsensitive) == 0)
                sectionAt = i;
            continue;
        }
        if (sectionAt >= 0 && isKeyLine(lines[i], nullptr)) {
            lines[i] = entry;
            done = true;
        }
    }
    if (!done) {
        if (sectionAt >= 0) {
            // Inserted right after the header, so the entry lands inside the section whatever
            // lines follow it.
            lines.insert(sectionAt + 1, entry);
        } else {
            lines.append(u'[' + kSection + u']');
            lines.append(entry);
        }
    }

    QByteArray bytes;
    // Every line, including the last, ends with CRLF, so the file has Windows line ends even when
    // it was read with bare LF.
    for (const QString& l : lines) {
        appendCp1252(bytes, l);
        bytes.append("\r\n");
    }
    return replaceFile(path, bytes);
}

} // namespace orv

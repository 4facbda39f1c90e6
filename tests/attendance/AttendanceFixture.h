/*
 * Builds a program folder for the clock-in tests on top of ProgramFolderFixture. writeCards lays
 * employee cards end to end into the employee archive, each EmployeeRecord::Size bytes, and
 * writeActivities writes the activity list as raw bytes; both replace the whole file. read and
 * attendanceFiles let a test check afterwards what the windows wrote there.
 */
#pragma once
// A program folder with cards and an activity list, for the clock-in windows.
#include "../TestFolder.h"

#include "archives/ActivityList.h"
#include "archives/EmployeeArchive.h"

#include <QDir>
#include <QFile>

namespace orvtest {

struct CardSpec {
    QString cognome, nome, codFisc, password;
};

// Recapito, Assunzione and Scadenza are the same on every card, so tests tell cards apart only by
// surname, name, fiscal code and password.
inline orv::EmployeeRecord makeCard(const CardSpec& c)
{
    orv::EmployeeRecord r;
    r.set(orv::Emp::Cognome, c.cognome);
    r.set(orv::Emp::Nome, c.nome);
    r.set(orv::Emp::CodFisc, c.codFisc);
    r.set(orv::Emp::Recapito, u"333 1234567");
    r.set(orv::Emp::Assunzione, u"01/02/2020");
    r.set(orv::Emp::Scadenza, u"31/12/2027");
    r.set(orv::Emp::Password, c.password);
    return r;
}

class AttendanceFolder : public ProgramFolderFixture {
public:
    void writeCards(const QList<CardSpec>& cards) const
    {
        QFile f(file(QLatin1String(orv::EmployeeArchive::FileName)));
        f.open(QIODevice::WriteOnly);
        // An empty list still truncates the archive to zero bytes.
        for (const CardSpec& c : cards)
            f.write(makeCard(c).data(), orv::EmployeeRecord::Size);
    }
    void writeActivities(const QByteArray& bytes) const
    {
        QFile f(file(QLatin1String(orv::ActivityList::FileName)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QByteArray read(const QString& name) const
    {
        QFile f(file(name));
        // A missing or unreadable file reads as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Every entry of the folder but the archive and the activity list.
    QStringList attendanceFiles() const
    {
        return QDir(path()).entryList({QStringLiteral("*.rpd")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

} // namespace orvtest

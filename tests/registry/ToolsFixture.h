/*
 * Describes an employee card with defaults for every field a save checks, so a test sets only the
 * fields it cares about and adds others in more. record() copies the card into an EmployeeRecord
 * and applies more last, so an entry there overrides a default. writeArchive replaces any archive
 * file in a folder with the given records, appended in order.
 */
#pragma once
// Small archives for the registry tool tests.
#include "archives/EmployeeArchive.h"

#include <QList>
#include <QTest>
#include <utility>

namespace fixture {

struct Card {
    QString cognome, nome, codFisc = QStringLiteral("RSSMRA80A01H501U");
    QString comuneRes = QStringLiteral("ROMA"), provRes = QStringLiteral("RM");
    QString recapito = QStringLiteral("06 1234567");
    QString assunzione = QStringLiteral("01/03/2014"), scadenza = QStringLiteral("31/12/2030");
    QList<std::pair<orv::Emp::Field, QString>> more = {};

    orv::EmployeeRecord record() const
    {
        using namespace orv;
        EmployeeRecord r;
        r.set(Emp::Cognome, cognome);
        r.set(Emp::Nome, nome);
        r.set(Emp::CodFisc, codFisc);
        r.set(Emp::ComuneRes, comuneRes);
        r.set(Emp::ProvRes, provRes);
        r.set(Emp::Recapito, recapito);
        r.set(Emp::Assunzione, assunzione);
        r.set(Emp::Scadenza, scadenza);
        for (const auto& [f, v] : more)
            r.set(f, v);
        return r;
    }
};

// Writes "Dipendenti.pro" in `folder` (ending with '/') holding `cards` in order.
inline void writeArchive(const QString& folder, const QList<orv::EmployeeRecord>& cards)
{
    // The file is removed first because append adds to whatever is already there.
    QFile::remove(folder + QLatin1String(orv::EmployeeArchive::FileName));
    orv::EmployeeArchive a(folder);
    QVERIFY(a.open().ok());
    for (const auto& c : cards)
        QVERIFY(a.append(c).ok());
    a.close();
}

} // namespace fixture

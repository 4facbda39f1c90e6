/*
 * Test data for one employee: operation builds an attendance record with fixed personal fields and
 * the given date, time, operation, meal, activity and note, and rossiCard appends the matching
 * card to a folder's archive. Both use CF, so the records and the card name the same employee.
 */
#pragma once
// One employee's attendance operations for the summaries' tests.
#include "archives/AttendanceRecord.h"
#include "archives/EmployeeArchive.h"
#include "archives/EmployeeRecord.h"

#include <QString>
#include <QTest>

namespace orvtest {

inline const QString CF = QStringLiteral("RSSMRA80A01H501U");

inline orv::AttendanceRecord operation(const QString& data, const QString& ore, const QString& operazione,
                                       const QString& mensa, const QString& attivita, const QString& note = {})
{
    using namespace orv;
    AttendanceRecord r;
    r.set(Att::Cognome, u"ROSSI");
    r.set(Att::Nome, u"MARIO");
    r.set(Att::CodFisc, CF);
    r.set(Att::Recapito, u"333 1234567");
    r.set(Att::Assunzione, u"01/01/2020");
    r.set(Att::Scadenza, u"31/12/2030");
    r.set(Att::Operazione, operazione);
    r.set(Att::Mensa, mensa);
    r.set(Att::Attivita, attivita);
    r.set(Att::Note, note);
    r.set(Att::Data, data);
    r.set(Att::Ore, ore);
    return r;
}

// ROSSI MARIO's card in `folder`'s archive, hired on 01/01/2020: the summaries list him.
inline void rossiCard(const QString& folder, const QString& expires = {})
{
    using namespace orv;
    // A failed QVERIFY returns from this function, so no card is appended when the archive cannot
    // be opened.
    EmployeeArchive a(folder);
    QVERIFY(a.open().ok());
    EmployeeRecord c;
    c.set(Emp::Cognome, u"ROSSI");
    c.set(Emp::Nome, u"MARIO");
    c.set(Emp::CodFisc, CF);
    c.set(Emp::Assunzione, u"01/01/2020");
    // With the default argument the expiry field is left empty.
    c.set(Emp::Scadenza, expires);
    QVERIFY(a.append(c).ok());
}

} // namespace orvtest

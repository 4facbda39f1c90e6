/*
 * Builds synthetic employee cards and attendance operations from an index alone, so the same index
 * always yields the same record, and writes them as back-to-back fixed-size records into archives
 * under one process-wide temporary folder. employeeArchive and attendanceFolder create a file only
 * when it is missing and return the existing one otherwise, so repeated calls and later benchmark
 * passes read warm data. rawRead and rawWrite time plain stdio reading and replacing of a file for
 * comparison.
 */
#include "BenchData.h"

#include "archives/AttendanceArchive.h"
#include "archives/EmployeeArchive.h"
#include "archives/Text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace bench {

namespace {
const char* kSurnames[] = {
    "Rossi",      "Russo",     "Ferrari",    "Esposito",   "Bianchi",    "Romano",     "Colombo",   "Ricci",
    "Marino",     "Greco",     "Bruno",      "Gallo",      "Conti",      "De Luca",    "Mancini",   "Costa",
    "Giordano",   "Rizzo",     "Lombardi",   "Moretti",    "Barbieri",   "Fontana",    "Santoro",   "Mariani",
    "Rinaldi",    "Caruso",    "Ferrara",    "Galli",      "Martini",    "Leone",      "Longo",     "Gentile",
    "Martinelli", "Vitale",    "Lombardo",   "Serra",      "Coppola",    "De Santis",  "D'Angelo",  "Marchetti",
    "Parisi",     "Villa",     "Conte",      "Ferraro",    "Fabbri",     "Bianco",     "Marini",    "Grasso",
    "Valentini",  "Messina",   "Sala",       "De Angelis", "Gatti",      "Pellegrini", "Palumbo",   "Sanna",
    "Farina",     "Rizzi",     "Monti",      "Cattaneo",   "Morelli",    "Amato",      "Silvestri", "Mazza",
    "Testa",      "Grassi",    "Pellegrino", "Carbone",    "Giuliani",   "Benedetti",  "Barone",    "Rossetti",
    "Caputo",     "Montanari", "Guerra",     "Palmieri",   "Bernardi",   "Martino",    "Fiore",     "De Rosa",
    "Ferri",      "Lucchesi",  "Gaspari",    "Orlando",    "Sartori",    "Bellini",    "Basile",    "Riva",
    "Donati",     "Piras",     "Vitali",     "Battaglia",  "Sorrentino", "Neri",       "Cirillo",   "Ruggiero",
    "Fumagalli",  "Brambilla", "Zanetti",    "Cocco"};
const char* kNames[] = {"Mario",   "Giuseppe", "Luca",       "Francesca", "Giulia",    "Marco",  "Anna",
                        "Paolo",   "Chiara",   "Alessandro", "Sara",      "Andrea",    "Elena",  "Davide",
                        "Martina", "Niccolò",  "Federica",   "Matteo",    "Valentina", "Lorenzo"};
const char* kTowns[] = {"Roma",   "Milano",  "Napoli",  "Torino", "Palermo",
                        "Genova", "Bologna", "Firenze", "Forlì",  "Cantù"};
const char* kActivities[] = {
    "Magazzino",          "Ufficio amministrativo", "Consegne a domicilio", "Manutenzione impianti",
    "Assistenza clienti", "Pulizia locali"};

// A function-local static: the folder is created on the first call and stays for the whole
// process, and QTemporaryDir removes it on destruction.
QTemporaryDir& tmp()
{
    static QTemporaryDir dir;
    return dir;
}

// Zero-pads to two digits, e.g. 7 gives "07".
QString two(int v) { return QString::asprintf("%02d", v); }

} // namespace

QString folder() { return tmp().path() + u'/'; }

orv::EmployeeRecord makeCard(int i)
{
    using namespace orv;
    EmployeeRecord r;
    // The surname follows i directly, while the first name changes only every seven indices, so
    // consecutive cards differ in surname first.
    const int s = i % int(std::size(kSurnames));
    r.set(Emp::Cognome, QString::fromUtf8(kSurnames[s]));
    r.set(Emp::Nome, QString::fromUtf8(kNames[(i / 7) % std::size(kNames)]));
    // The fields add up to 16 characters, so left(16) keeps them all, e.g. i=5 gives
    // "RSSMRA65A06H501U".
    r.set(Emp::CodFisc, QString::asprintf("RSSMRA%02dA%02dH501U", 60 + i % 40, 1 + i % 28).left(16));
    r.set(Emp::Sesso, i % 2 ? u"F" : u"M");
    // e.g. i=5 gives "06/06/1965"; the day stays within 1..28, so every month is valid.
    r.set(Emp::DataNasc, two(1 + i % 28) + u'/' + two(1 + i % 12) + u'/' + QString::number(1960 + i % 40));
    r.set(Emp::ComuneNasc, QString::fromUtf8(kTowns[i % std::size(kTowns)]));
    r.set(Emp::ProvNasc, u"RM");
    // Eleven digits, zero-padded, e.g. i=5 gives "00001000005".
    r.set(Emp::Iva, QString::asprintf("%011d", 1000000 + i));
    r.set(Emp::Indirizzo, QStringLiteral("Via Garibaldi %1").arg(1 + i % 200));
    r.set(Emp::Cap, u"00100");
    r.set(Emp::ComuneRes, QString::fromUtf8(kTowns[(i / 3) % std::size(kTowns)]));
    r.set(Emp::ProvRes, u"MI");
    r.set(Emp::Recapito, QStringLiteral("333 %1").arg(1000000 + i));
    r.set(Emp::TelCel, QStringLiteral("347 %1").arg(2000000 + i));
    r.set(Emp::Email, QStringLiteral("dipendente%1@azienda.example").arg(i));
    r.set(Emp::Iban, u"IT60X0542811101000000123456");
    r.set(Emp::Pagamento, u"Bonifico bancario");
    r.set(Emp::Ufficio, u"Sede centrale");
    r.set(Emp::Mansioni, u"Impiegato d'ordine");
    r.set(Emp::Contratto, u"Tempo determinato");
    r.set(Emp::Assunzione, u"01/02/2020");
    r.set(Emp::Scadenza, two(1 + i % 28) + u'/' + two(1 + i % 12) + u'/' + QString::number(2024 + i % 4));
    // The index is zero-padded to ten digits after "2025", e.g. i=5 gives "20250000000005", so
    // each card's password is distinct.
    r.set(Emp::Password, QStringLiteral("2025%1").arg(i, 10, 10, QLatin1Char('0')));
    return r;
}

orv::AttendanceRecord makeOperation(int i)
{
    using namespace orv;
    AttendanceRecord r;
    r.set(Att::Cognome, u"Rossi");
    r.set(Att::Nome, u"Mario");
    r.set(Att::CodFisc, u"RSSMRA80A01H501U");
    r.set(Att::Recapito, u"333 1234567");
    r.set(Att::Assunzione, u"01/02/2020");
    r.set(Att::Scadenza, u"31/12/2027");
    r.set(Att::Operazione, i % 2 ? u"USCITA" : u"INGRESSO");
    r.set(Att::Mensa, i % 3 ? u"No" : u"Sì");
    r.set(Att::Attivita, QString::fromUtf8(kActivities[i % std::size(kActivities)]));
    r.set(Att::Note, i % 5 ? QString() : QStringLiteral("Rientro anticipato"));
    // ~274 operations a day for 100,000 over a year, 210 s apart from 06:00, in
    // time order as a terminal appends them; one day in twenty two terminals
    // share, the second's clock five minutes ahead, so that day is not in order.
    const int day = (i / 274) % 365, k = i % 274;
    // The day wraps after 365, so past 100,010 operations the dates repeat.
    const QDate d = QDate(2025, 1, 1).addDays(day);
    // e.g. i=300 gives day 1 and k=26, so 21600+5460 = 27060 s, 07:31:00 on 2 January. On a day
    // where day%20 is 7, an odd k moves 300 s later, which puts it 90 s after the following even
    // k.
    const int seconds = 6 * 3600 + k * 210 + (day % 20 == 7 && k % 2 ? 300 : 0);
    r.set(Att::Data, orv::formatDate(d));
    r.set(Att::Ore, formatTime(QTime::fromMSecsSinceStartOfDay(seconds * 1000)));
    return r;
}

QString employeeArchive(int n)
{
    // Each n has its own subfolder, so archives of different sizes coexist; an existing file is
    // reused without checking its size.
    const QString dir = folder() + QStringLiteral("emp%1/").arg(n);
    const QString path = dir + QLatin1String(orv::EmployeeArchive::FileName);
    if (QFile::exists(path))
        return path;
    QDir().mkpath(dir);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray buf;
    for (int i = 0; i < n; ++i) {
        buf.append(makeCard(i).data(), orv::EmployeeRecord::Size);
        // The buffer is written out once it passes 4 MiB, so memory stays bounded for large n.
        if (buf.size() > (4 << 20)) {
            f.write(buf);
            buf.clear();
        }
    }
    f.write(buf);
    return path;
}

QString attendanceFolder(int n)
{
    const QString dir = folder() + QStringLiteral("att%1/").arg(n);
    // Every operation goes into one file with the same fiscal code and year, whatever n is.
    const QString path = dir + QStringLiteral("RSSMRA80A01H501U_2025.rpd");
    if (QFile::exists(path))
        return dir;
    QDir().mkpath(dir);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray buf;
    // The whole file is built in memory first, n times the record size.
    for (int i = 0; i < n; ++i)
        buf.append(makeOperation(i).data(), orv::AttendanceRecord::Size);
    f.write(buf);
    return dir;
}

// Creates the file first if it is missing, just as attendanceFolder does.
QString attendancePath(int n) { return attendanceFolder(n) + QStringLiteral("RSSMRA80A01H501U_2025.rpd"); }

qint64 rawRead(const QString& path)
{
    // The unique_ptr's fclose deleter closes the file on return.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(QFile::encodeName(path).constData(), "rb"), &std::fclose);
    std::vector<char> buf(256 * 1024);
    qint64 total = 0;
    size_t n;
    // Reads until fread returns 0, which happens at end of file or on error.
    while ((n = std::fread(buf.data(), 1, buf.size(), f.get())) > 0)
        total += qint64(n);
    return total;
}

void rawWrite(const QString& path, qint64 bytes)
{
    const QByteArray target = QFile::encodeName(path);
    // The temporary sits beside the target, so the rename stays within one file system and
    // replaces the target in a single step.
    const QByteArray temp = target + ".tmp";
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(temp.constData(), "wb"), &std::fclose);
    std::vector<char> buf(1 << 20, 'x');
    while (bytes > 0) {
        // e.g. 2.5 MiB is written as 1 MiB, 1 MiB, then 0.5 MiB.
        const size_t n = size_t(std::min<qint64>(bytes, qint64(buf.size())));
        std::fwrite(buf.data(), 1, n, f.get());
        bytes -= qint64(n);
    }
    // The stdio buffer must reach the kernel first, otherwise fsync would not cover its data.
    std::fflush(f.get());
    ::fsync(::fileno(f.get()));
    // The file is closed before the rename, so the rename moves a complete, closed file.
    f.reset();
    std::rename(temp.constData(), target.constData());
}

} // namespace bench

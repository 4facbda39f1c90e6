#pragma once
// The summaries' rules, free of widgets: the request checks, the month and day
// lists, the fixed-width summary line, the interval scan, the search through
// the lines, the printout lines and the rows of the attendance export.
#include "archives/AttendanceRecord.h"
#include "archives/SpreadsheetExport.h"
#include "archives/Status.h"
#include "archives/Text.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace orv {

// ---- request ---------------------------------------------------------------

QStringList summaryMonthItems(); // "Gennaio" ... "Dicembre"
QStringList summaryDayItems();   // "01" ... "31"
// 1..12 for a month name (trimmed, compared in lower case), 0 for anything else.
int summaryMonthNumber(QStringView text);
// True for "01" ... "31" after trimming.
bool isSummaryDayItem(QStringView text);

// The fields of the request screen, as typed.
struct SummaryRequestInput {
    QString anno;         // txtAnno, untrimmed
    QString tipologia;    // txtTipologia, untrimmed
    QString giornoInizio; // txtGiornoInizio
    QString meseInizio;   // txtMeseInizio
    QString giornoFine;   // txtGiornoFine
    QString meseFine;     // txtMeseFine
    QString annoInizio;   // lblAnnoInizio
    QString annoFine;     // lblAnnoFine
};

// Which field a refused request sends the focus to.
enum class RequestField { None, Anno, Tipologia, GiornoInizio, MeseInizio, GiornoFine, MeseFine };

struct RequestCheck {
    enum class Kind { Ok, Warning, Message };
    Kind kind = Kind::Ok;
    QString text;
    RequestField focus = RequestField::None;
    QString dataInizio; // built start "dd/mm/yyyy" (may be set even when refused)
    QString dataFine;
    bool ok() const { return kind == Kind::Ok; }
};

// The summary request, first failing check wins.
RequestCheck checkSummaryRequest(const SummaryRequestInput& in);
// The export request: year and fiscal code only.
RequestCheck checkExportRequest(const QString& anno, const QString& tipologia);

namespace SummaryText {
inline constexpr const char16_t* AnnoQuattroCifre = u"Attenzione: indicare l'anno solare utilizzando quattro cifre.";
inline constexpr const char16_t* CodFiscSediciCifre =
    u"Attenzione: indicare il codice fiscale del dipendente utilizzando sedici cifre.";
inline constexpr const char16_t* CodFiscCaratteri =
    u"Attenzione: il codice fiscale del dipendente può contenere soltanto lettere e cifre.";
inline constexpr const char16_t* FileNonAccessibile = u"Attenzione: il file di archivio non risulta accessibile.";
inline constexpr const char16_t* RicercaNonApplicabile =
    u"Ricerca non applicabile: la lista non contiene nessuna voce.";
inline constexpr const char16_t* StampaNonApplicabile =
    u"Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce.";
inline constexpr const char16_t* ConfermaStampa = u"Si vuole stampare il presente riepilogo?";
inline constexpr const char16_t* NessunDipendente = u"- - -";
} // namespace SummaryText

// ---- summary ---------------------------------------------------------------

// The lines of a summary. Everything a line shows sits in the last bytes of
// its record (operation, canteen, activity, note, date and time), so the scan
// keeps just those bytes, in large blocks that never move, and a line is
// written out only when it is shown, searched or printed: listing 100,000
// operations costs one short copy each.
class SummaryLines {
public:
    static constexpr int TailOffset = AttendanceFields[Att::Operazione].offset;
    static constexpr int TailBytes = AttendanceView::Size - TailOffset;
    static constexpr qsizetype PerBlock = 1024;

    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    // The line's bytes in the files' code page, written into `room` (SummaryLineRoom bytes).
    QByteArrayView bytesAt(qsizetype i, char* room) const;
    QString at(qsizetype i) const; // decoded
    QStringList toList() const;
    void clear();

    void append(const AttendanceView& op)
    {
        if (size_ == qsizetype(blocks_.size()) * PerBlock)
            blocks_.emplace_back(new Tail[PerBlock]); // left uninitialised: every slot is written whole
        std::memcpy(blocks_.back()[size_ % PerBlock].data(), op.data() + TailOffset, TailBytes);
        ++size_;
    }

private:
    using Tail = std::array<char, TailBytes>;
    std::vector<std::unique_ptr<Tail[]>> blocks_;
    qsizetype size_ = 0;
};

// "DATA: dd/mm/yyyy  ORE: hh:mm:ss  INGRESSO  Mensa: Sì  <activity, 50>  Note: <note>"
QString summaryLine(const AttendanceView& op);
// The parts of a line: each literal, then a field filled or cut to its width
// (the note, last, as long as it is).
namespace SummaryLinePart {
inline constexpr char Data[] = "DATA: ", Ore[] = "  ORE: ", Operazione[] = "  ",
                      Mensa[] = "  Mensa: ", Attivita[] = "  ", Note[] = "  Note: ";
inline constexpr int DataWidth = 10, OreWidth = 8, OperazioneWidth = 8, MensaWidth = 2, AttivitaWidth = 50;
} // namespace SummaryLinePart
// The bytes of a line before its note.
inline constexpr int SummaryLineFixed = [] {
    using namespace SummaryLinePart;
    return int(sizeof Data + sizeof Ore + sizeof Operazione + sizeof Mensa + sizeof Attivita + sizeof Note) - 6 +
           DataWidth + OreWidth + OperazioneWidth + MensaWidth + AttivitaWidth;
}();
static_assert(SummaryLineFixed == 112);
// Room a line is written into: the line, and blanks it may write past a field it then overwrites.
inline constexpr int SummaryLineRoom = SummaryLineFixed + 40 + 64;
// "Cognome Nome (codice fiscale: CF)"
QString summaryEmployee(const AttendanceView& op);
// "Dal   <start>   al   <end>"
QString summaryInterval(QStringView start, QStringView end);

// yyyymmdd of a trimmed "dd/mm/yyyy" that is a real date, 0 otherwise.
inline int summaryDateKey(QByteArrayView data) { return dateKey(trimmedBytes(data)); }

// What the request hands to the summary view and the export: whose year, which days.
struct SummaryQuery {
    QString codFisc;    // trimmed
    QString anno;       // trimmed
    QString dataInizio; // "dd/mm/yyyy"
    QString dataFine;
};

struct SummaryResult {
    Status status;         // failure to name, open or read the file
    SummaryLines lines;    // the operations of the interval, in file order
    QString employee;      // from the last line listed; "- - -" when none
    qint64 unreadable = 0; // operations skipped because their date could not be read
};

// Reads the attendance file of `codFisc` and `year` in `folder` (created empty
// when absent) and lists the operations dated from `start` to `end` inclusive.
// An operation whose date cannot be read is skipped and counted, so one bad
// record never hides the ones after it.
SummaryResult buildSummary(const QString& folder, QStringView codFisc, QStringView year, QStringView start,
                           QStringView end);

// What an operation skipped lacked: the summary reads only dates, the worked hours times too.
enum class Unreadable { Date, DateOrTime };
QString unreadableNotice(qint64 count, Unreadable what = Unreadable::Date);

// ---- search ----------------------------------------------------------------

// "Trova": a new key looks from the first line on; the key searched last looks
// from the line after `selected`, wrapping round and testing `selected` last.
// Letters A-Z match either case; an empty key matches nothing. Returns the
// line to select, or -1 to leave the selection as it is. Updates `lastKey`.
qsizetype summaryFindNext(const SummaryLines& lines, qsizetype selected, QStringView key, QString& lastKey);
// The same search over any `count` lines, `lineAt(i, room)` giving line i's
// bytes in the files' code page (`room` holds SummaryLineRoom bytes for it).
qsizetype findNextLine(qsizetype count, const std::function<QByteArrayView(qsizetype, char*)>& lineAt,
                       qsizetype selected, QStringView key, QString& lastKey);
// The last key searched, shared by every summary view for the rest of the run.
QString& summaryLastKey();

// ---- printout --------------------------------------------------------------

QString summaryPrintTitle(QStringView employee);
QStringList summaryPrintLines(const QStringList& lines, QStringView interval, QStringView total);

// ---- attendance export -----------------------------------------------------

inline constexpr int GridDesignRows = 10;

// The export grid: the year's operations as stored, decoded only for the
// cells on screen, so 100,000 operations cost one read and one copy each.
// With no operations the grid shows its ten empty design rows.
struct AttendanceGrid {
    std::vector<AttendanceRecord> records; // in file order
    int designRows = GridDesignRows;

    qsizetype rowCount() const { return records.empty() ? designRows : qsizetype(records.size()); }
    // Column 0 is the row number from 1; 1 to 8 are the export cells, trimmed.
    QString cell(qsizetype row, int column) const;
};

// Fills `grid` from the attendance file, created empty when absent. On a
// failure the operations read so far stay.
Status loadAttendanceGrid(const QString& folder, QStringView codFisc, QStringView year, AttendanceGrid& grid);
// Writes the grid to `path` as the attendance export, one data row per grid row.
Status writeAttendanceExport(const QString& path, const AttendanceGrid& grid);
// The same operations as an XLSX workbook: texts stay texts, dates and times are dates and times.
Status writeAttendanceExportXlsx(const QString& path, const AttendanceGrid& grid);

namespace ExportText {
inline constexpr const char16_t* Conferma =
    u"L'esportazione dei dati in Excel può richiedere diversi minuti a seconda del numero di schede presenti in "
    u"archivio.\r\n\r\nSi vuole esportare i dati adesso?";
inline constexpr const char16_t* Apri =
    u"Le schede in archivio sono state esportate con successo.\r\n\r\nSi vuole aprire il file di Excel?";
inline constexpr const char16_t* Fallita =
    u"Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file di Excel non sia già "
    u"aperto.";
inline constexpr const char16_t* InfoIniziale = u"Esportazione archivio in Microsoft Excel.";
} // namespace ExportText

} // namespace orv

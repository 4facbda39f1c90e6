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
#include <memory>
#include <vector>

namespace orv {

// ---- request ---------------------------------------------------------------

struct MonthItem {
    const char16_t* name; // as listed: "Gennaio"
    int number;           // 1..12
};
extern const MonthItem SummaryMonths[12];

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

// The lines of a summary, written straight into large blocks in the files'
// code page (one byte a character) and decoded only when a line is shown:
// 100,000 lines cost a handful of allocations, and the blocks never move.
class SummaryLines {
public:
    static constexpr qsizetype BlockBytes = 128 * 1024;

    qsizetype size() const { return qsizetype(views_.size()); }
    bool isEmpty() const { return views_.empty(); }
    QByteArrayView bytesAt(qsizetype i) const { return views_[size_t(i)]; }
    QString at(qsizetype i) const; // decoded
    QStringList toList() const;
    void clear();
    void reserve(qsizetype lines);

    // Room for a line of at most `maxBytes`; endLine() closes it at `end`.
    char* beginLine(qsizetype maxBytes)
    {
        if (blocks_.empty() || used_ + maxBytes > BlockBytes) {
            blocks_.emplace_back(new char[size_t(BlockBytes)]); // left uninitialised: every line is written whole
            used_ = 0;
        }
        return blocks_.back().get() + used_;
    }
    void endLine(const char* end)
    {
        const char* begin = blocks_.back().get() + used_;
        views_.emplace_back(begin, end - begin);
        used_ += end - begin;
    }

private:
    std::vector<std::unique_ptr<char[]>> blocks_;
    qsizetype used_ = BlockBytes; // in the last block; full before the first
    std::vector<QByteArrayView> views_;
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
// Room writeSummaryLine needs at `dst`: the line, and blanks it may write past a field it then overwrites.
inline constexpr int SummaryLineRoom = SummaryLineFixed + 40 + 64;
// Writes the line's bytes at `dst` and returns its end.
char* writeSummaryLine(char* dst, const AttendanceView& op);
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

QString unreadableNotice(qint64 count);

// ---- search ----------------------------------------------------------------

// "Trova": a new key looks from the first line on; the key searched last looks
// from the line after `selected`, wrapping round and testing `selected` last.
// Letters A-Z match either case; an empty key matches nothing. Returns the
// line to select, or -1 to leave the selection as it is. Updates `lastKey`.
qsizetype summaryFindNext(const SummaryLines& lines, qsizetype selected, QStringView key, QString& lastKey);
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

#pragma once
// The spreadsheet exports: one line of HTML with the Office namespaces, in
// Windows-1252. Cell texts are HTML-escaped so no field can break the table.
// Each export is one table of columns, read by its grid, the writer and the
// benchmarks alike.
#include "AttendanceRecord.h"
#include "EmployeeRecord.h"
#include "Status.h"
#include "Text.h"

#include <QStringList>
#include <array>
#include <memory>
#include <span>
#include <vector>

namespace orv {

// A column's caption and width, on a grid or at the head of the file.
struct ColumnHead {
    const char16_t* title;
    int width;
};

// One exported column: how its grid shows it, how the file heads it, and the
// record field it holds. A `joined` field follows the first after a blank
// ("Cognome Nome"); FieldCount means none.
template <class Field>
struct ExportColumn {
    ColumnHead grid;
    ColumnHead file;
    Field field;
    Field joined = Field::FieldCount;
};

// Every export grid starts with the row number, which is not exported.
inline constexpr ColumnHead RowNumberColumn{u"N.", 60};

inline constexpr std::array<ExportColumn<Emp::Field>, 25> EmployeeExport = {{
    {{u"Cognome e nome dipendente", 250}, {u"Cognome e nome dipendente", 250}, Emp::Cognome, Emp::Nome},
    {{u"Codice fiscale", 150}, {u"Codice fiscale", 200}, Emp::CodFisc},
    {{u"Data di nascita", 120}, {u"Data di nascita", 200}, Emp::DataNasc},
    {{u"Comune / Stato estero di nascita", 250}, {u"Comune di nascita", 250}, Emp::ComuneNasc},
    {{u"Partita IVA", 150}, {u"Partita IVA", 200}, Emp::Iva},
    {{u"Indirizzo di residenza", 250}, {u"Indirizzo di residenza", 250}, Emp::Indirizzo},
    {{u"Comune di residenza", 250}, {u"Città di residenza", 250}, Emp::ComuneRes},
    {{u"Recapito preferenziale", 200}, {u"Recapito preferenziale", 250}, Emp::Recapito},
    {{u"Tel. cellulare", 200}, {u"Tel. cellulare", 250}, Emp::TelCel},
    {{u"E-mail", 250}, {u"E-mail", 250}, Emp::Email},
    {{u"Qualifiche e titoli di studio", 250}, {u"Qualifiche e titoli di studio", 300}, Emp::Qualifiche},
    {{u"IBAN", 250}, {u"IBAN", 300}, Emp::Iban},
    {{u"Intestatario C/C", 250}, {u"Intestatario C/C", 250}, Emp::Intestatario},
    {{u"Modalità di pagamento", 250}, {u"Modalità di pagamento", 250}, Emp::Pagamento},
    {{u"Ufficio", 250}, {u"Ufficio", 250}, Emp::Ufficio},
    {{u"Mansioni", 250}, {u"Mansioni", 250}, Emp::Mansioni},
    {{u"Note", 300}, {u"Note", 300}, Emp::Note},
    {{u"Tipo documento", 250}, {u"Tipo documento", 250}, Emp::TipoDoc},
    {{u"Numero documento", 200}, {u"Numero documento", 250}, Emp::NumDoc},
    {{u"Scadenza documento", 200}, {u"Scadenza documento", 200}, Emp::DataSca},
    {{u"Tipologia di contratto", 250}, {u"Tipologia di contratto", 250}, Emp::Contratto},
    {{u"Compensi pattuiti", 250}, {u"Compensi pattuiti", 250}, Emp::Compensi},
    {{u"Data assunzione", 200}, {u"Data assunzione", 200}, Emp::Assunzione},
    {{u"Scadenza contratto", 200}, {u"Scadenza contratto", 200}, Emp::Scadenza},
    {{u"Password di accesso", 200}, {u"Password di accesso", 200}, Emp::Password},
}};

inline constexpr std::array<ExportColumn<Att::Field>, 8> AttendanceExport = {{
    {{u"Cognome e nome dipendente", 250}, {u"Cognome e nome dipendente", 250}, Att::Cognome, Att::Nome},
    {{u"Codice fiscale", 150}, {u"Codice fiscale", 200}, Att::CodFisc},
    {{u"Operazione", 120}, {u"Operazione", 200}, Att::Operazione},
    {{u"Data", 100}, {u"Data", 120}, Att::Data},
    {{u"Ora", 100}, {u"Ora", 120}, Att::Ore},
    {{u"Mensa", 80}, {u"Mensa", 80}, Att::Mensa},
    {{u"Attività svolta", 350}, {u"Attività svolta", 450}, Att::Attivita},
    {{u"Note", 300}, {u"Note", 400}, Att::Note},
}};

inline constexpr int EmployeeGridColumnCount = int(EmployeeExport.size()) + 1;
inline constexpr int AttendanceGridColumnCount = int(AttendanceExport.size()) + 1;

// Column `c` of an export's grid: the row number, then the table's columns.
template <class Table>
constexpr ColumnHead gridColumn(const Table& table, int c)
{
    return c == 0 ? RowNumberColumn : table[size_t(c - 1)].grid;
}

namespace detail {
template <class Field, size_t N>
constexpr std::array<ColumnHead, N> fileHeads(const std::array<ExportColumn<Field>, N>& table)
{
    std::array<ColumnHead, N> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = table[i].file;
    return out;
}
inline constexpr auto EmployeeHeads = fileHeads(EmployeeExport);
inline constexpr auto AttendanceHeads = fileHeads(AttendanceExport);
} // namespace detail

inline constexpr std::span<const ColumnHead> EmployeeExportColumns{detail::EmployeeHeads};
inline constexpr std::span<const ColumnHead> AttendanceExportColumns{detail::AttendanceHeads};
inline constexpr const char* EmployeeExportFile = "Dipendenti.xls";
inline constexpr const char* EmployeeExportSheet = "Riepilogo Dipendenti";
inline constexpr const char* AttendanceExportFile = "Presenze.xls";
inline constexpr const char* AttendanceExportSheet = "Riepilogo Presenze Dipendente";

// The trimmed Windows-1252 bytes of one exported cell of a record; a joined
// cell is put together in `scratch`, which the result may point into.
template <class Field, class View>
QByteArrayView exportCell(const ExportColumn<Field>& column, const View& record, QByteArray& scratch)
{
    const QByteArrayView first = trimmedBytes(record.bytes(column.field));
    if (column.joined == Field::FieldCount)
        return first;
    const QByteArrayView second = trimmedBytes(record.bytes(column.joined));
    if (first.isEmpty() || second.isEmpty())
        return first.isEmpty() ? second : first;
    scratch.resize(0);
    scratch.append(first);
    scratch.append(' ');
    scratch.append(second);
    return scratch;
}

// One card's exported cells, decoded.
QStringList employeeExportRow(const EmployeeView& card);

// Streams a document to disk; the file replaces the old one only at finish(),
// so a failed export leaves the previous export as it was.
class SpreadsheetWriter {
public:
    SpreadsheetWriter(const QString& path, QStringView sheetName, std::span<const ColumnHead> columns);
    ~SpreadsheetWriter();
    SpreadsheetWriter(const SpreadsheetWriter&) = delete;
    SpreadsheetWriter& operator=(const SpreadsheetWriter&) = delete;

    // Cells as texts, converted to the code page on the way.
    void addRow(std::span<const QString> cells);
    void addRow(const QStringList& cells) { addRow(std::span<const QString>(cells.data(), cells.size())); }
    // Cells already in Windows-1252 (as the grids keep them): escaped, not converted.
    void addRow(std::span<const QByteArrayView> cells);
    Status finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The whole document as bytes (used by tests and by the writer).
QByteArray spreadsheetDocument(QStringView sheetName, std::span<const ColumnHead> columns,
                               const std::vector<QStringList>& rows);
Status writeSpreadsheet(const QString& path, QStringView sheetName, std::span<const ColumnHead> columns,
                        const std::vector<QStringList>& rows);

} // namespace orv

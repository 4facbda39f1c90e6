#pragma once
// The spreadsheet export: one line of HTML with the Office namespaces, in
// Windows-1252. Cell texts are HTML-escaped so no field can break the table.
#include "AttendanceRecord.h"
#include "EmployeeRecord.h"
#include "Status.h"

#include <QStringList>
#include <span>
#include <vector>

namespace orv {

struct SpreadsheetColumn {
    const char16_t* title;
    int width;
};

extern const std::span<const SpreadsheetColumn> EmployeeExportColumns;   // 25 columns
extern const std::span<const SpreadsheetColumn> AttendanceExportColumns; // 8 columns
inline constexpr const char* EmployeeExportFile = "Dipendenti.xls";
inline constexpr const char* EmployeeExportSheet = "Riepilogo Dipendenti";
inline constexpr const char* AttendanceExportFile = "Presenze.xls";
inline constexpr const char* AttendanceExportSheet = "Riepilogo Presenze Dipendente";

QStringList employeeExportRow(const EmployeeView& card);
QStringList attendanceExportRow(const AttendanceView& op);

// Streams a document to disk; the file replaces the old one only at finish(),
// so a failed export leaves the previous export as it was.
class SpreadsheetWriter {
public:
    SpreadsheetWriter(const QString& path, QStringView sheetName, std::span<const SpreadsheetColumn> columns);
    ~SpreadsheetWriter();
    void addRow(std::span<const QString> cells);
    void addRow(const QStringList& cells) { addRow(std::span<const QString>(cells.data(), cells.size())); }
    // A card straight from its bytes (no decoding): the fast path of the archive export.
    void addEmployeeRow(const EmployeeView& card);
    void addAttendanceRow(const AttendanceView& op);
    Status finish();

private:
    void flushIfLarge();
    struct Impl;
    Impl* d;
};

// The whole document as bytes (used by tests and by the writer).
QByteArray spreadsheetDocument(QStringView sheetName, std::span<const SpreadsheetColumn> columns,
                               const std::vector<QStringList>& rows);
Status writeSpreadsheet(const QString& path, QStringView sheetName, std::span<const SpreadsheetColumn> columns,
                        const std::vector<QStringList>& rows);

} // namespace orv

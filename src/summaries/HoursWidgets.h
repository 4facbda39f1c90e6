#pragma once
// What the worked-hours windows share: a read-only table of text rows, the
// "Trova" walk over its rows, and the export through the save dialog.
#include "archives/TableFile.h"

#include <QList>
#include <QRect>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace orv {

struct HoursColumn {
    const char16_t* title;
    int width;
    bool right = false; // figures are right-aligned
};

QTableWidget* makeHoursTable(QWidget* parent, const QString& name, const QRect& place,
                             const QList<HoursColumn>& columns);
// Heads and widths, for a table whose columns change with what it shows.
void setHoursColumns(QTableWidget* table, const QList<HoursColumn>& columns);
void setHoursRows(QTableWidget* table, const QList<HoursColumn>& columns, const QList<QStringList>& rows);
// Makes taller the rows holding a text wider than its column, so that it wraps
// instead of being cut; the other rows keep their height.
void fitRowsToText(QTableWidget* table, const QList<HoursColumn>& columns);
// Every row's cells joined by two blanks: what "Trova" looks through.
QStringList hoursRowTexts(const QTableWidget* table);
// "Trova" as in the summary view: a new key from the first row, the same key
// from the row after `selected`, wrapping. -1 when no row matches.
int findHoursRow(const QStringList& rows, int selected, const QString& key, QString& lastKey);
// Runs "Trova" on `table` with the key typed, selecting what it finds.
void findInHoursTable(QWidget* window, QTableWidget* table, const QString& key, QString& lastKey);

// Asks where to save (proposing `fileName` in the program folder), replaces
// that file with `table` and says how it went; a failure leaves the old file.
void exportHours(QWidget* parent, const Table& table, const QString& fileName, bool xlsx);

namespace HoursText {
inline constexpr const char16_t* EsportazioneFallita =
    u"Attenzione: il sistema non permette di esportare i dati.\n\r\n\rAccertarsi che il file non sia già aperto e "
    u"che la cartella scelta permetta la scrittura.";
// %1: the file written, as the system writes paths.
inline constexpr const char16_t* EsportazioneRiuscita =
    u"I dati sono stati esportati con successo nel file:\r\n%1\r\n\r\nSi vuole aprire il file?";
inline constexpr const char16_t* ElencoVuoto = u"Operazione non applicabile: l'elenco non contiene nessuna voce.";
} // namespace HoursText

} // namespace orv

#pragma once
// Realistic archives for the benchmarks, generated once per process in a
// temporary folder (the page cache is warm after the first pass).
#include "archives/AttendanceRecord.h"
#include "archives/EmployeeRecord.h"

#include <QString>

namespace bench {

// The temporary program folder (ends with '/'), created on first use.
QString folder();

// The card with index i: Italian names, fiscal code, dates, password "2025010100" + i.
orv::EmployeeRecord makeCard(int i);
// Operation i of one employee in 2025: entries and exits by turns, days in
// time order, one day in twenty written by two terminals interleaved.
orv::AttendanceRecord makeOperation(int i);

// "Dipendenti.pro" with n cards in `folder()` (written once, reused); returns its path.
QString employeeArchive(int n);
// An attendance file of n operations for fiscal code "RSSMRA80A01H501U", year 2025, in a
// sub-folder of its own per n; returns the program folder holding it.
QString attendanceFolder(int n);
QString attendancePath(int n);

// Reads the whole file in 256 KiB chunks and returns the bytes read: the floor.
qint64 rawRead(const QString& path);
// What replacing a file with `bytes` bytes must cost at least: written in 1 MiB
// chunks to a temporary beside it, flushed, synced and renamed over it.
void rawWrite(const QString& path, qint64 bytes);

} // namespace bench

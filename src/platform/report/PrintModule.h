#pragma once
// The print dialog lives in a module of its own, "plugins/orvalis-print.so" in
// the program folder, opened on the first print: Qt's print support is a large library
// that start-up would otherwise load for every run, most of which print nothing.
// This is the one entry point the module offers.
#include <QPageLayout>
#include <QString>
#include <functional>

class QDialog;
class QPagedPaintDevice;
class QWidget;

namespace orv::report {

struct PrintJob {
    QWidget* parent = nullptr;
    QString docName;
    QPageLayout firstPage;                         // the printer starts on it
    int (*runModal)(QDialog*) = nullptr;           // the program's way of running a dialog
    std::function<bool(QPagedPaintDevice&)> paint; // draws every page once the user accepts
};

enum class PrintOutcome : int { Printed, Cancelled, Failed };

// extern "C" int orvalis_print_with_dialog(const PrintJob&): a PrintOutcome.
using PrintWithDialog = int (*)(const PrintJob&);
inline constexpr char PrintModulePath[] = "plugins/orvalis-print"; // in the program folder
inline constexpr char PrintModuleEntry[] = "orvalis_print_with_dialog";

} // namespace orv::report

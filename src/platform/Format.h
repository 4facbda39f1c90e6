#pragma once
// The program-wide format settings: short date "dd/mm/yyyy" and the decimal
// comma (the Italian locale). Start-up applies them once; a screen's creation
// may apply them again, harmlessly.
#include <QLocale>

namespace orv {

void applyFormatSettings();
// The locale every date and number text is read and written with.
QLocale formatLocale();

} // namespace orv

/*
 * Supplies the Italian locale and installs it as the QLocale default.
 */
#include "Format.h"

namespace orv {

QLocale formatLocale() { return QLocale(QLocale::Italian, QLocale::Italy); }

void applyFormatSettings() { QLocale::setDefault(formatLocale()); }

} // namespace orv

#pragma once
// The four families the screens name, mapped once to fonts Debian ships:
// Verdana and Tahoma -> DejaVu Sans, Arial -> Liberation Sans,
// Courier New -> Liberation Mono. Asking QFont for the original name works too
// once any of these functions has run (the substitutions are installed).
#include <QFont>

namespace orv {

// For screens. `size` is in the windows' design unit (1/96 inch, the same unit
// as every design size and place), so text keeps its proportion to the layout
// at any display scale: "Verdana 14 bold" is appFont("Verdana", 14, true).
QFont appFont(const QString& family, double size, bool bold = false);

// For paper: `points` are real typographic points (1/72 inch). Letters are
// drawn one by one, without ligatures, so a PDF's text reads as it was written.
QFont printFont(const QString& family, double points, bool bold = false);

// The Debian family used for one of the four names (the name itself otherwise).
QString fallbackFamily(const QString& family);

} // namespace orv

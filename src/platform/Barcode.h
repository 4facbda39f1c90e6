#pragma once
// Barcodes for the printed card, drawn by libzint: a badge reader that types
// like a keyboard reads the access password in one scan.
#include <QImage>
#include <QString>

namespace orv {

// A Code 128 symbol of `text`, one pixel per module, bars black on white,
// with the quiet zones the standard asks for and no human-readable line (the
// card prints the text beside it). A null image when the library refuses the
// text.
QImage code128(const QString& text);

} // namespace orv

#pragma once
// Italian personal fiscal code (codice fiscale): the control letter.
// Plain functions, no widgets.
#include <QStringView>

namespace orv {

// True when `text` has 16 characters and the 16th is the control letter of
// the first 15. Characters are taken as they are (the caller upper-cases);
// a character outside '0'..'Z', or any other length, makes the code wrong.
bool CheckCF(QStringView text);

} // namespace orv

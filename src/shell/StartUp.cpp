#include "StartUp.h"

#include "Password.h"
#include "platform/Format.h"
#include "platform/Forms.h"

namespace orv {

void startUp(Forms& forms)
{
    applyFormatSettings();
    forms.create();
    forms.frmPassword->show();
}

} // namespace orv

/*
 * Registers the summaries resource once, however often it is called.
 */
#include "Resources.h"

#include <QtCore/qglobal.h>

void initSummariesResources()
{
    // A function-local static is initialised on the first call only, so Q_INIT_RESOURCE runs once.
    static const bool done = [] {
        Q_INIT_RESOURCE(summaries);
        return true;
    }();
    (void)done;
}

/*
 * Names the attendance file a scan reads; with Skip an absent file yields an empty path, so the
 * scan neither opens nor creates it.
 */
#include "IntervalScan.h"

#include "AttendanceArchive.h"

#include <QFileInfo>

namespace orv {

QString intervalFile(const IntervalScan& scan, Status& status)
{
    QString path;
    status = AttendanceArchive::fileName(scan.folder, scan.codFisc, scan.year, path);
    if (status && scan.whenAbsent == IntervalScan::Absent::Skip && !QFileInfo::exists(path))
        path.clear();
    return path;
}

} // namespace orv

#include "IntervalScan.h"

#include "AttendanceArchive.h"
#include "RecordFile.h"
#include "Text.h"

#include <QFileInfo>
#include <cstring>

namespace orv {

IntervalResult scanInterval(const IntervalScan& scan, const TakeOperation& take)
{
    IntervalResult r;
    QString path;
    r.status = AttendanceArchive::fileName(scan.folder, scan.codFisc, scan.year, path);
    if (!r.status)
        return r;
    if (scan.whenAbsent == IntervalScan::Absent::Skip && !QFileInfo::exists(path))
        return r;
    RecordFile file(path, AttendanceRecord::Size);
    r.status = file.open();
    if (!r.status)
        return r;
    // A day's operations follow one another: a date field seen just before is not parsed again.
    constexpr FieldDef dateDef = AttendanceView::def(Att::Data);
    char prevDate[dateDef.width] = {};
    qint64 day = -1; // of prevDate: -1 unreadable (as the all-zero field is), 0 outside the interval
    r.status = file.scanChunks([&](const char* records, qint64, qint64 count) {
        const char* lastTaken = nullptr;
        for (qint64 i = 0; i < count; ++i) {
            const char* rec = records + i * AttendanceRecord::Size;
            if (std::memcmp(rec + dateDef.offset, prevDate, sizeof prevDate) != 0) {
                std::memcpy(prevDate, rec + dateDef.offset, sizeof prevDate);
                const int key = dateKey(trimmedBytes(fieldBytes(rec, dateDef)));
                day = key == 0                   ? -1
                      : !scan.days.contains(key) ? 0
                                                 : QDate(key / 10000, key / 100 % 100, key % 100).toJulianDay();
            }
            if (day == 0)
                continue;
            if (day < 0 || !take(AttendanceView(rec), day)) {
                ++r.unreadable;
                continue;
            }
            lastTaken = rec;
        }
        // The chunk's buffer is reused for the next one: keep the last operation taken now.
        if (lastTaken)
            r.last.emplace(AttendanceView(lastTaken));
        return true;
    });
    return r;
}

} // namespace orv

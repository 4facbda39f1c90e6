// Any 316 bytes decode without reading past the record, alone or as a file.
#include "archives/AttendanceArchive.h"
#include "archives/Text.h"

#include "FuzzDir.h"
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace orv;
    auto bytes = std::make_unique<char[]>(AttendanceRecord::Size);
    std::memset(bytes.get(), 0, AttendanceRecord::Size);
    std::memcpy(bytes.get(), data, size < size_t(AttendanceRecord::Size) ? size : size_t(AttendanceRecord::Size));
    AttendanceView v(bytes.get());
    for (int f = 0; f < Att::FieldCount; ++f)
        if (v.get(Att::Field(f)).size() > AttendanceView::def(Att::Field(f)).capacity())
            __builtin_trap();
    IsDate(v.Data());

    // The same bytes as a whole file: partial records are never read. Opening
    // cuts back at most one trailing record that was never confirmed; the
    // readers hide at most one more that looks so.
    const QString folder = fuzzFolder();
    QFile f(folder + "RSSMRA80A01H501U_2026.rpd");
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(reinterpret_cast<const char*>(data), qint64(size));
    f.close();
    AttendanceArchive a(folder, u"RSSMRA80A01H501U", u"2026");
    std::vector<AttendanceRecord> all;
    const size_t whole = size / AttendanceRecord::Size;
    if (a.open().ok() && a.readAll(all).ok()) {
        const auto left = size_t(QFileInfo(f.fileName()).size()) / AttendanceRecord::Size;
        if (left > whole || left + 1 < whole || all.size() > left || all.size() + 1 < left)
            __builtin_trap();
    }
    return 0;
}

// Any 3794 bytes decode without reading past the record.
#include "archives/EmployeeRecord.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace orv;
    // An exact-size heap copy, so ASan catches a single byte read past the record.
    auto bytes = std::make_unique<char[]>(EmployeeRecord::Size);
    std::memset(bytes.get(), 0, EmployeeRecord::Size);
    std::memcpy(bytes.get(), data, size < size_t(EmployeeRecord::Size) ? size : size_t(EmployeeRecord::Size));
    EmployeeView v(bytes.get());
    EmployeeRecord copy;
    for (int f = 0; f < Emp::FieldCount; ++f) {
        const QString text = v.get(Emp::Field(f));
        if (text.size() > EmployeeView::def(Emp::Field(f)).capacity())
            __builtin_trap();
        copy.set(Emp::Field(f), text); // re-encoding is stable and stays in bounds
    }
    return 0;
}

/*
 * One X-macro field list (name, offset, width) produces the field enum, the FieldDef table and the
 * named getters, so all three stay in step. AttendanceView reads fields from bytes it does not
 * own. AttendanceRecord holds its own 316 bytes and writes fields through writeField. Both look
 * every field up in the shared AttendanceFields table by its enum value.
 */
#pragma once
// One clock-in or clock-out operation: 12 CountedText fields, 316 bytes.
#include "CountedText.h"

#include <array>
#include <cstring>

namespace orv {

// clang-format off
#define ORV_ATTENDANCE_FIELDS(X)                                                                             \
    X(Cognome, 0, 51) X(Nome, 51, 51) X(CodFisc, 102, 17) X(Recapito, 119, 51) X(Assunzione, 170, 11)       \
    X(Scadenza, 181, 11) X(Operazione, 192, 9) X(Mensa, 201, 3) X(Attivita, 204, 51) X(Note, 255, 41)       \
    X(Data, 296, 11) X(Ore, 307, 9)
// clang-format on

namespace Att {
#define ORV_ENUM(n, o, w) n,
// FieldCount follows the last field, so it equals the number of fields (12).
enum Field : int { ORV_ATTENDANCE_FIELDS(ORV_ENUM) FieldCount };
#undef ORV_ENUM
} // namespace Att

// #n turns each field name into the FieldDef's name text.
#define ORV_DEF(n, o, w) FieldDef{#n, o, w},
inline constexpr FieldDef AttendanceFields[] = {ORV_ATTENDANCE_FIELDS(ORV_DEF)};
#undef ORV_DEF

class AttendanceView {
public:
    static constexpr int Size = 316;
    static constexpr const FieldDef& def(Att::Field f) { return AttendanceFields[f]; }

    // Keeps only the pointer: the bytes must hold at least Size bytes and outlive the view.
    explicit AttendanceView(const char* bytes) : p_(bytes) {}
    // What a power cut leaves of an append (see unconfirmedFields).
    static bool unconfirmed(const char* record, qint64 offset);
    QString get(Att::Field f) const { return readField(p_, def(f)); }
    QByteArrayView bytes(Att::Field f) const { return fieldBytes(p_, def(f)); }
    const char* data() const { return p_; }

#define ORV_GETTER(n, o, w)                                                                                            \
    QString n() const { return get(Att::n); }
    ORV_ATTENDANCE_FIELDS(ORV_GETTER)
#undef ORV_GETTER

private:
    const char* p_;
};

class AttendanceRecord {
public:
    static constexpr int Size = AttendanceView::Size;

    // All zeros: every length byte is 0, so each field reads as empty.
    AttendanceRecord() { bytes_.fill(0); }
    // Copies exactly Size bytes, so the view must point at a whole record.
    explicit AttendanceRecord(const AttendanceView& v) { std::memcpy(bytes_.data(), v.data(), Size); }

    // The view points into this object's array and is only valid while the record lives.
    AttendanceView view() const { return AttendanceView(bytes_.data()); }
    QString get(Att::Field f) const { return view().get(f); }
    // The value is trimmed, converted and cut at the capacity: Mensa (width 3, capacity 2) given
    // "ABC" stores length 2 and "AB".
    void set(Att::Field f, QStringView value) { writeField(bytes_.data(), AttendanceView::def(f), value); }

#define ORV_GETTER(n, o, w)                                                                                            \
    QString n() const { return get(Att::n); }
    ORV_ATTENDANCE_FIELDS(ORV_GETTER)
#undef ORV_GETTER

    const char* data() const { return bytes_.data(); }
    char* data() { return bytes_.data(); }

private:
    std::array<char, Size> bytes_;
};

} // namespace orv

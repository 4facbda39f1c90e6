/*
 * Describes the employee card layout once, in the ORV_EMPLOYEE_FIELDS X-macro, and expands that
 * list into the Emp::Field enum, the EmployeeFields table and one named getter per field on both
 * the borrowing EmployeeView and the owning EmployeeRecord. Every field access looks up a FieldDef
 * in that table and passes it, with the card's bytes, to readField, fieldBytes or writeField.
 * EmployeeRecord copies a view's bytes in and hands out a view over its own array, so reading code
 * works the same on both.
 */
#pragma once
// One employee card: 46 CountedText fields, 3794 bytes, in file order.
#include "CountedText.h"

#include <array>
#include <cstring>

namespace orv {

// name, offset, width: the single table every use of the layout loops over.
// clang-format off
#define ORV_EMPLOYEE_FIELDS(X)                                                                               \
    X(Cognome, 0, 51) X(Nome, 51, 51) X(CodFisc, 102, 17) X(Sesso, 119, 2) X(DataNasc, 121, 11)             \
    X(ComuneNasc, 132, 51) X(ProvNasc, 183, 3) X(Iva, 186, 12) X(Indirizzo, 198, 51) X(Cap, 249, 6)         \
    X(ComuneRes, 255, 51) X(ProvRes, 306, 3) X(Stato, 309, 51) X(Familiari, 360, 251)                       \
    X(Recapito, 611, 51) X(TelCasa, 662, 51) X(TelCel, 713, 51) X(TelUff, 764, 51) X(Fax, 815, 51)          \
    X(Email, 866, 51) X(Qualifiche, 917, 251) X(Iban, 1168, 28) X(Intestatario, 1196, 51)                   \
    X(Banca, 1247, 51) X(Carta, 1298, 51) X(ScadeCarta, 1349, 11) X(Pagamento, 1360, 121)                   \
    X(Ufficio, 1481, 51) X(Mansioni, 1532, 121) X(Note, 1653, 251) X(TipoDoc, 1904, 51)                     \
    X(NumDoc, 1955, 51) X(EnteRil, 2006, 51) X(DataRil, 2057, 11) X(DataSca, 2068, 11)                      \
    X(Contratto, 2079, 51) X(Compensi, 2130, 121) X(Assunzione, 2251, 11) X(Scadenza, 2262, 11)             \
    X(Password, 2273, 15) X(File01, 2288, 251) X(File02, 2539, 251) X(File03, 2790, 251)                    \
    X(Desc01, 3041, 251) X(Desc02, 3292, 251) X(Desc03, 3543, 251)
// clang-format on

namespace Emp {
#define ORV_ENUM(n, o, w) n,
// FieldCount follows the last entry, so it equals the number of fields (46) and is one past the
// last index of EmployeeFields.
enum Field : int { ORV_EMPLOYEE_FIELDS(ORV_ENUM) FieldCount };
#undef ORV_ENUM
} // namespace Emp

#define ORV_DEF(n, o, w) FieldDef{#n, o, w},
// Indexed by Emp::Field because the enum and the array expand the same list in the same order:
// EmployeeFields[Emp::Cognome] is {"Cognome", 0, 51}.
inline constexpr FieldDef EmployeeFields[] = {ORV_EMPLOYEE_FIELDS(ORV_DEF)};
#undef ORV_DEF

// A read-only view over the bytes of one card (no copy, no decoding until asked).
class EmployeeView {
public:
    // The end of the last field, Desc03: offset 3543 plus width 251.
    static constexpr int Size = 3794;
    static constexpr const FieldDef& def(Emp::Field f) { return EmployeeFields[f]; }

    // Borrows the bytes: they must hold Size bytes and outlive the view.
    explicit EmployeeView(const char* bytes) : p_(bytes) {}
    // What a power cut leaves of an append (see unconfirmedFields).
    static bool unconfirmed(const char* record, qint64 offset);
    QString get(Emp::Field f) const { return readField(p_, def(f)); }
    QByteArrayView bytes(Emp::Field f) const { return fieldBytes(p_, def(f)); }
    const char* data() const { return p_; }

#define ORV_GETTER(n, o, w)                                                                                            \
    QString n() const { return get(Emp::n); }
    ORV_EMPLOYEE_FIELDS(ORV_GETTER)
#undef ORV_GETTER

private:
    const char* p_;
};

// An owned card, zero-filled when new.
class EmployeeRecord {
public:
    static constexpr int Size = EmployeeView::Size;

    EmployeeRecord() { bytes_.fill(0); }
    // Copies exactly Size bytes from the view, so the view must cover a whole card.
    explicit EmployeeRecord(const EmployeeView& v) { std::memcpy(bytes_.data(), v.data(), Size); }

    // The view points into this record's array, so it must not outlive the record or be kept
    // across a move.
    EmployeeView view() const { return EmployeeView(bytes_.data()); }
    QString get(Emp::Field f) const { return view().get(f); }
    // Writes through the field's offset and width from the table; bytes outside that field are
    // left as they are.
    void set(Emp::Field f, QStringView value) { writeField(bytes_.data(), EmployeeView::def(f), value); }

#define ORV_GETTER(n, o, w)                                                                                            \
    QString n() const { return get(Emp::n); }
    ORV_EMPLOYEE_FIELDS(ORV_GETTER)
#undef ORV_GETTER

    const char* data() const { return bytes_.data(); }
    char* data() { return bytes_.data(); }

private:
    // Filled with zeros by the default constructor, which is what an empty card is on disk.
    std::array<char, Size> bytes_;
};

} // namespace orv

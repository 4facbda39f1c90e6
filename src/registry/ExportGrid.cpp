#include "ExportGrid.h"

#include "archives/Text.h"

#include <QColor>

namespace orv {

const std::array<GridColumn, GridColumnCount> ExportGridColumns = {{
    {u"N.", 60, Emp::FieldCount},
    {u"Cognome e nome dipendente", 250, Emp::Cognome},
    {u"Codice fiscale", 150, Emp::CodFisc},
    {u"Data di nascita", 120, Emp::DataNasc},
    {u"Comune / Stato estero di nascita", 250, Emp::ComuneNasc},
    {u"Partita IVA", 150, Emp::Iva},
    {u"Indirizzo di residenza", 250, Emp::Indirizzo},
    {u"Comune di residenza", 250, Emp::ComuneRes},
    {u"Recapito preferenziale", 200, Emp::Recapito},
    {u"Tel. cellulare", 200, Emp::TelCel},
    {u"E-mail", 250, Emp::Email},
    {u"Qualifiche e titoli di studio", 250, Emp::Qualifiche},
    {u"IBAN", 250, Emp::Iban},
    {u"Intestatario C/C", 250, Emp::Intestatario},
    {u"Modalità di pagamento", 250, Emp::Pagamento},
    {u"Ufficio", 250, Emp::Ufficio},
    {u"Mansioni", 250, Emp::Mansioni},
    {u"Note", 300, Emp::Note},
    {u"Tipo documento", 250, Emp::TipoDoc},
    {u"Numero documento", 200, Emp::NumDoc},
    {u"Scadenza documento", 200, Emp::DataSca},
    {u"Tipologia di contratto", 250, Emp::Contratto},
    {u"Compensi pattuiti", 250, Emp::Compensi},
    {u"Data assunzione", 200, Emp::Assunzione},
    {u"Scadenza contratto", 200, Emp::Scadenza},
    {u"Password di accesso", 200, Emp::Password},
}};

ExportGridModel::ExportGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int ExportGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : (rows_.empty() ? DesignRows : int(rows_.size()));
}

int ExportGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : GridColumnCount; }

ExportGridModel::PackedRow ExportGridModel::packCard(const EmployeeView& card)
{
    PackedRow row;
    row.text.reserve(400);
    for (int c = 1; c < GridColumnCount; ++c) {
        if (c == 1) {
            row.text.append(trimmedBytes(card.bytes(Emp::Cognome)));
            row.text.append(' ');
            row.text.append(trimmedBytes(card.bytes(Emp::Nome)));
        } else {
            row.text.append(trimmedBytes(card.bytes(ExportGridColumns[size_t(c)].field)));
        }
        row.end[size_t(c - 1)] = quint16(row.text.size()); // a card is 3794 bytes: always fits
    }
    return row;
}

void ExportGridModel::setCards(std::vector<PackedRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

QString ExportGridModel::cell(int row, int column) const
{
    if (row < 0 || row >= int(rows_.size()) || column < 1 || column >= GridColumnCount)
        return {};
    const PackedRow& r = rows_[size_t(row)];
    const qsizetype from = column == 1 ? 0 : r.end[size_t(column - 2)];
    return fromCp1252(QByteArrayView(r.text).sliced(from, r.end[size_t(column - 1)] - from));
}

QStringList ExportGridModel::exportRow(int row) const
{
    QStringList cells;
    cells.reserve(GridColumnCount - 1);
    if (row < 0 || row >= int(rows_.size())) {
        for (int c = 1; c < GridColumnCount; ++c)
            cells.append(QString());
        return cells;
    }
    for (int c = 1; c < GridColumnCount; ++c)
        cells.append(trimmed(cell(row, c)));
    return cells;
}

QVariant ExportGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        if (rows_.empty())
            return QString();
        if (index.column() == 0)
            return QString::number(index.row() + 1);
        return cell(index.row(), index.column());
    }
    return {};
}

QVariant ExportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < GridColumnCount)
        return QString::fromUtf16(ExportGridColumns[size_t(section)].title);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace orv

#pragma once
// An XLSX workbook of one worksheet, written as its rows come: the sheet's XML
// goes through one reused buffer to a thread that deflates it into the zip
// entry as it goes, so memory stays flat at any size and the file is a small
// part of the XML, as a mailed or backed-up export should be.
#include "AtomicFile.h"
#include "TableFile.h"

#include <QByteArray>
#include <array>
#include <memory>
#include <span>
#include <vector>

namespace orv {

class XlsxSheetStream {
public:
    // What a worksheet holds; past these the write fails instead of making a file Excel refuses.
    static constexpr quint32 MaxRows = 1048576;
    static constexpr size_t MaxColumns = 16384;
    static constexpr qsizetype MaxTextLength = 32767;
    static constexpr qsizetype MaxSheetName = 31;

    XlsxSheetStream(const QString& path, const QString& sheet, std::span<const TableColumn> columns);
    ~XlsxSheetStream(); // an unfinished file is removed, the old one kept
    XlsxSheetStream(const XlsxSheetStream&) = delete;
    XlsxSheetStream& operator=(const XlsxSheetStream&) = delete;

    void addRow(std::span<const TableCell> cells);
    [[nodiscard]] Status finish(); // replaces the file, or leaves the old one and says why

private:
    class BlockWriter;
    struct Entry {
        QByteArray name;
        quint16 method; // zip's: stored or deflated
        quint32 crc;
        quint32 packed; // as written
        quint32 size;   // as read back
        quint32 offset;
    };
    struct ColumnName {
        std::array<char, 8> letters; // "A", "B", ... "XFD", padded: copied whole
        size_t length;
    };
    static ColumnName columnName(size_t column);

    void fail(Status st);
    char* room(size_t bytes); // the buffer's end, with `bytes` free behind it
    void append(QByteArrayView bytes);
    void flush();
    void addRow(std::span<const TableCell> cells, int style);
    void writeCell(const TableCell& cell, int style);

    AtomicReplace file_;
    std::unique_ptr<BlockWriter> writer_; // after file_: stopped before it goes
    Status status_;                       // the first failure; nothing is written after it
    bool finished_ = false;
    std::vector<Entry> entries_;
    std::vector<char> buffer_;
    size_t used_ = 0;
    quint32 rows_ = 0;     // rows so far, the header included
    quint32 firstRow_ = 0; // the rows that hold a cell, and the widest of them
    quint32 lastRow_ = 0;
    size_t lastColumn_ = 0;
    quint64 sheetOffset_ = 0; // the sheet's local header in the file
    quint64 sheetDataAt_ = 0; // and its data
    quint64 dimensionAt_ = 0; // where the used range is filled in at the end
    quint32 headCrc_ = 0;     // the sheet's bytes before the used range
    quint64 headSize_ = 0;
    quint32 tailCrc_ = 0; // and after it
    quint64 tailSize_ = 0;
};

} // namespace orv

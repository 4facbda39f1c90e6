#include "XlsxStream.h"

#include <QDate>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <zlib.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orv {

namespace {

constexpr size_t FlushAt = size_t(1) << 20;                  // bytes handed to the disk at a time
constexpr size_t BufferSize = FlushAt + (size_t(256) << 10); // a row rarely straddles two writes
constexpr quint64 WritebackEvery = quint64(8) << 20;
constexpr quint64 ZipLimit = 0xFFFFFFFFu; // no offset or size may reach it without ZIP64
// zlib's fastest level: the XML's repeats are what it finds (the employee export
// deflates to a sixteenth), and it keeps pace with the rows made on the other core.
// (libdeflate is faster per byte but has no stream: its chunks would each end
// the entry's deflate stream.)
constexpr int DeflateLevel = 1;
constexpr size_t DeflatedBuffer = size_t(256) << 10;
constexpr quint16 Stored = 0, Deflated = 8; // zip methods

const QByteArray SheetPart = QByteArrayLiteral("xl/worksheets/sheet1.xml");

// The cell formats, numbered as in Styles below.
enum Style { Plain = 0, Bold = 1, TextStyle = 2, DateStyle = 3, DurationStyle = 4, TimeStyle = 5, DecimalStyle = 6 };

const char XmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

const char ContentTypes[] =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "</Types>";

const char PackageRels[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

const char WorkbookRels[] =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";

// Text "@", so a cell typed into later stays text too; dates, worked time and clock times as the .xls shows them.
const char Styles[] =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"5\"><numFmt numFmtId=\"164\" formatCode=\"@\"/>"
    "<numFmt numFmtId=\"165\" formatCode=\"dd/mm/yyyy\"/><numFmt numFmtId=\"166\" formatCode=\"[h]:mm\"/>"
    "<numFmt numFmtId=\"167\" formatCode=\"hh:mm:ss\"/><numFmt numFmtId=\"168\" formatCode=\"0.00\"/></numFmts>"
    "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"7\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"166\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"167\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"
    "<xf numFmtId=\"168\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>";

const char SheetStart[] = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
// The used range is known only at the end: it is written over blanks kept for its longest form.
const char DimensionStart[] = "<dimension ref=\"";
const char DimensionEnd[] = "\"/>";
constexpr size_t DimensionLength =
    sizeof DimensionStart - 1 + sizeof "A1048576:XFD1048576" - 1 + sizeof DimensionEnd - 1;
// The header stays in sight while the rows scroll.
const char SheetViews[] =
    "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">"
    "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
    "<selection pane=\"bottomLeft\"/></sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
const char SheetEnd[] =
    "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
    "footer=\"0.3\"/></worksheet>";

template <size_t N>
char* put(char* p, const char (&s)[N])
{
    std::memcpy(p, s, N - 1);
    return p + N - 1;
}

char* put(char* p, const char* s, size_t n)
{
    std::memcpy(p, s, n);
    return p + n;
}

void put16(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8 & 0xFF));
}

void put32(QByteArray& out, quint32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The zip fields every entry of ours shares: version 2.0, no flags, 1 January 1980.
void entryFields(QByteArray& out, quint16 method)
{
    put16(out, 20); // version needed to extract
    put16(out, 0);  // flags
    put16(out, method);
    put16(out, 0);          // time
    put16(out, 1 << 5 | 1); // date
}

void localHeader(QByteArray& out, const QByteArray& name, quint16 method, quint32 crc, quint32 packed, quint32 size)
{
    put32(out, 0x04034b50);
    entryFields(out, method);
    put32(out, crc);
    put32(out, packed);
    put32(out, size);
    put16(out, quint32(name.size()));
    put16(out, 0);
    out += name;
}

quint32 crcOf(const char* data, size_t n) { return quint32(::crc32(0, reinterpret_cast<const Bytef*>(data), uInt(n))); }

// A raw deflate stream (as a zip entry holds it), set up for our level.
bool startDeflate(z_stream& z)
{
    return ::deflateInit2(&z, DeflateLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) == Z_OK;
}

// A small part whole, deflated; empty when zlib has no memory for it.
QByteArray deflated(const QByteArray& bytes)
{
    z_stream z{};
    if (!startDeflate(z))
        return {};
    QByteArray out(qsizetype(::deflateBound(&z, uLong(bytes.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const bool done = ::deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.truncate(qsizetype(z.total_out));
    ::deflateEnd(&z);
    return done ? out : QByteArray();
}

// Which ASCII characters go into the XML as they are.
constexpr auto PlainAscii = [] {
    std::array<bool, 128> plain{};
    for (int c = 0; c < 128; ++c)
        plain[size_t(c)] = c >= 0x20 || c == '\t' || c == '\n';
    for (char c : {'&', '<', '>', '"', '_'})
        plain[size_t(c)] = false;
    return plain;
}();

bool isHex(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// A text as XML character data in UTF-8, at most 7 bytes for each UTF-16 unit. A spreadsheet reads
// "_xHHHH_" as the character HHHH: so are written the control characters XML cannot carry, and a
// text that holds such a sequence keeps it by escaping its "_". NUL, U+FFFE and U+FFFF have no
// place in XML at all and are left out; half a surrogate pair becomes U+FFFD.
char* putText(char* p, QStringView text)
{
    static const char hex[] = "0123456789ABCDEF";
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
#ifdef __SSE2__
        // Eight plain ASCII characters at a time, the common case by far.
        while (i + 8 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            __m128i odd = _mm_or_si128(_mm_cmplt_epi16(v, _mm_set1_epi16(0x20)), // controls; 0x8000 and up too
                                       _mm_cmpgt_epi16(v, _mm_set1_epi16(0x7F)));
            for (char16_t c : {u'&', u'<', u'>', u'"', u'_'})
                odd = _mm_or_si128(odd, _mm_cmpeq_epi16(v, _mm_set1_epi16(short(c))));
            if (_mm_movemask_epi8(odd))
                break;
            _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(v, v));
            p += 8;
            i += 8;
        }
        if (i == n)
            break;
#endif
        const char16_t u = s[i];
        if (u < 0x80) {
            if (PlainAscii[u]) {
                *p++ = char(u);
                continue;
            }
            switch (u) {
            case u'&':
                p = put(p, "&amp;");
                break;
            case u'<':
                p = put(p, "&lt;");
                break;
            case u'>':
                p = put(p, "&gt;");
                break;
            case u'"':
                p = put(p, "&quot;");
                break;
            case u'_':
                if (i + 6 < n && (s[i + 1] == u'x' || s[i + 1] == u'X') && isHex(s[i + 2]) && isHex(s[i + 3]) &&
                    isHex(s[i + 4]) && isHex(s[i + 5]) && s[i + 6] == u'_')
                    p = put(p, "_x005F_");
                else
                    *p++ = '_';
                break;
            case 0:
                break;
            default: // a control character
                p = put(p, "_x00");
                *p++ = hex[u >> 4];
                *p++ = hex[u & 15];
                *p++ = '_';
            }
        } else if (u < 0x800) {
            *p++ = char(0xC0 | u >> 6);
            *p++ = char(0x80 | (u & 0x3F));
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(s[i + 1])) {
            const char32_t c = QChar::surrogateToUcs4(u, s[++i]);
            *p++ = char(0xF0 | c >> 18);
            *p++ = char(0x80 | (c >> 12 & 0x3F));
            *p++ = char(0x80 | (c >> 6 & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(u)) {
            p = put(p, "\xEF\xBF\xBD");
        } else if (u < 0xFFFE) {
            *p++ = char(0xE0 | u >> 12);
            *p++ = char(0x80 | (u >> 6 & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        }
    }
    return p;
}

QByteArray xmlText(QStringView text)
{
    QByteArray out(text.size() * 7, Qt::Uninitialized);
    out.truncate(putText(out.data(), text) - out.data());
    return out;
}

// A width in characters as Excel stores it: whole pixels of its 7-pixel digit plus 5 of padding,
// in 1/256ths of a character.
double storedWidth(double characters)
{
    const double w = std::min(characters, 255.0);
    if (w <= 0)
        return 0;
    const int pixels = w < 1 ? int(w * 12 + 0.5) : int(w * 7 + 0.5) + 5;
    return int(pixels / 7.0 * 256.0) / 256.0;
}

// What Excel refuses as a worksheet's name.
bool validSheetName(QStringView name)
{
    if (name.isEmpty() || name.size() > XlsxSheetStream::MaxSheetName || name.startsWith(u'\'') || name.endsWith(u'\''))
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return QStringView(u"[]:*?/\\").contains(c); });
}

} // namespace

// Checksums, deflates and writes the sheet's blocks on a thread of its own while the next rows
// are made: deflating costs about as much as making the XML. Its memory is that of zlib's state
// and of one output buffer, whatever the sheet's size.
class XlsxSheetStream::BlockWriter {
public:
    explicit BlockWriter(AtomicReplace& file) : file_(file), out_(DeflatedBuffer)
    {
        if (!startDeflate(zlib_))
            status_ = {IoError::CannotWrite, QStringLiteral("no memory to deflate the worksheet")};
        else
            zlibReady_ = true;
    }
    ~BlockWriter()
    {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
            queue_.clear(); // abandoned: the temporary goes anyway
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
        if (zlibReady_)
            ::deflateEnd(&zlib_);
    }
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    // Hands over the first `used` bytes of `block` and puts an empty block in its place; waits while
    // the disk is two blocks behind. Says whether every write so far succeeded.
    Status pass(std::vector<char>& block, size_t used)
    {
        std::vector<char> next;
        {
            std::unique_lock lock(mutex_);
            if (!thread_.joinable())
                thread_ = std::thread([this] { run(); });
            changed_.wait(lock, [this] { return queue_.size() < 2 || !status_; });
            if (!status_)
                return status_;
            queue_.push_back({std::move(block), used});
            if (!spare_.empty()) {
                next = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        changed_.notify_all();
        if (next.size() < BufferSize)
            next.resize(BufferSize);
        block = std::move(next);
        return {};
    }

    // Waits for every block, then ends the deflate stream: all of it on its way to the disk.
    Status finish()
    {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
        if (status_)
            status_ = deflateInto(nullptr, 0, Z_FINISH);
        return status_;
    }
    quint32 crc() const { return crc_; }       // of every byte handed over, once finished
    quint64 packed() const { return packed_; } // the deflated bytes written, once finished

private:
    void run()
    {
        for (;;) {
            std::pair<std::vector<char>, size_t> block;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [this] { return !queue_.empty() || closing_; });
                if (queue_.empty())
                    return;
                block = std::move(queue_.front());
                queue_.pop_front();
            }
            const auto& [bytes, n] = block;
            crc_ = quint32(::crc32(crc_, reinterpret_cast<const Bytef*>(bytes.data()), uInt(n)));
            Status st = deflateInto(bytes.data(), n, Z_NO_FLUSH);
            {
                const std::lock_guard lock(mutex_);
                if (status_ && !st)
                    status_ = std::move(st);
                spare_.push_back(std::move(block.first));
                if (!status_)
                    queue_.clear();
            }
            changed_.notify_all();
        }
    }

    // Deflates `n` bytes, writing each output buffer as it fills; Z_FINISH ends the stream.
    Status deflateInto(const char* in, size_t n, int flush)
    {
        zlib_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
        zlib_.avail_in = uInt(n);
        for (;;) {
            zlib_.next_out = reinterpret_cast<Bytef*>(out_.data() + outUsed_);
            zlib_.avail_out = uInt(out_.size() - outUsed_);
            const int z = ::deflate(&zlib_, flush);
            if (z != Z_OK && z != Z_STREAM_END && z != Z_BUF_ERROR)
                return {IoError::CannotWrite, QStringLiteral("deflating the worksheet failed")};
            outUsed_ = out_.size() - zlib_.avail_out;
            const bool done = flush == Z_FINISH ? z == Z_STREAM_END : zlib_.avail_in == 0 && zlib_.avail_out > 0;
            if (outUsed_ == out_.size() || (done && flush == Z_FINISH && outUsed_ > 0)) {
                if (Status st = file_.write(QByteArrayView(out_.data(), qsizetype(outUsed_))); !st)
                    return st;
                packed_ += outUsed_;
                // The disk works while the next rows are made, instead of all at the final sync.
                if (packed_ % WritebackEvery < outUsed_)
                    file_.startWriteback();
                outUsed_ = 0;
            }
            if (done)
                return {};
        }
    }

    AtomicReplace& file_;
    z_stream zlib_{};
    bool zlibReady_ = false;
    std::vector<char> out_; // deflated bytes not yet written
    size_t outUsed_ = 0;
    quint64 packed_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<std::vector<char>, size_t>> queue_;
    std::vector<std::vector<char>> spare_;
    bool closing_ = false;
    Status status_;
    quint32 crc_ = 0; // the writer's own until finish()
    std::thread thread_;
};

XlsxSheetStream::~XlsxSheetStream() = default;

// "A", "B", ... "Z", "AA", ...
XlsxSheetStream::ColumnName XlsxSheetStream::columnName(size_t column)
{
    ColumnName name{};
    char reversed[8];
    for (size_t c = column + 1; c > 0; c = (c - 1) / 26)
        reversed[name.length++] = char('A' + (c - 1) % 26);
    std::reverse_copy(reversed, reversed + name.length, name.letters.begin());
    return name;
}

XlsxSheetStream::XlsxSheetStream(const QString& path, const QString& sheet, std::span<const TableColumn> columns)
    : file_(path)
{
    const QString name = sheet.isEmpty() ? QStringLiteral("Sheet1") : sheet;
    if (!validSheetName(name) || columns.size() > MaxColumns) {
        status_ = {IoError::CannotWrite, QStringLiteral("not a worksheet Excel accepts")}; // ours are: never here
        return;
    }
    status_ = file_.open();
    if (!status_)
        return;

    QByteArray head;
    const auto part = [this, &head](const char* partName, const QByteArray& body) {
        const QByteArray bytes = XmlHead + body;
        const QByteArray packed = deflated(bytes);
        const Entry e{partName,
                      packed.isEmpty() ? Stored : Deflated,
                      crcOf(bytes.constData(), size_t(bytes.size())),
                      quint32(packed.isEmpty() ? bytes.size() : packed.size()),
                      quint32(bytes.size()),
                      quint32(head.size())};
        localHeader(head, e.name, e.method, e.crc, e.packed, e.size);
        head += packed.isEmpty() ? bytes : packed;
        entries_.push_back(e);
    };
    part("[Content_Types].xml", ContentTypes);
    part("_rels/.rels", PackageRels);
    part("xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><bookViews>"
         "<workbookView xWindow=\"240\" yWindow=\"15\" windowWidth=\"16095\" windowHeight=\"9660\"/></bookViews>"
         "<sheets><sheet name=\"" +
             xmlText(name) + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    part("xl/_rels/workbook.xml.rels", WorkbookRels);
    part("xl/styles.xml", Styles);

    // The worksheet's local header gets its sizes and checksum at the end. Its data open with a
    // stored deflate block holding the XML up to the used range, whose blanks are written over
    // at the end; the rows follow as a deflate stream of their own, from the next byte on.
    sheetOffset_ = quint64(head.size());
    localHeader(head, SheetPart, Deflated, 0, 0, 0);
    const QByteArray start = QByteArray(XmlHead) + SheetStart;
    headCrc_ = crcOf(start.constData(), size_t(start.size()));
    headSize_ = quint64(start.size());
    const quint32 storedLength = quint32(headSize_ + DimensionLength);
    sheetDataAt_ = quint64(head.size());
    head += char(0); // not the last block; stored
    put16(head, storedLength);
    put16(head, ~storedLength & 0xFFFF);
    head += start;
    dimensionAt_ = quint64(head.size());
    head += QByteArray(DimensionStart) + "A1" + DimensionEnd;
    head += QByteArray(qsizetype(DimensionLength) - (head.size() - qsizetype(dimensionAt_)), ' ');
    status_ = file_.write(head);
    if (!status_)
        return;

    writer_ = std::make_unique<BlockWriter>(file_);
    buffer_.resize(BufferSize);
    append(SheetViews);
    if (!columns.empty()) {
        append("<cols>");
        for (size_t c = 0; c < columns.size(); ++c) {
            char width[32];
            const QByteArray n = QByteArray::number(qulonglong(c + 1));
            append("<col min=\"" + n + "\" max=\"" + n + "\" width=\"" +
                   QByteArray(width,
                              std::to_chars(width, width + sizeof width, storedWidth(columns[c].width)).ptr - width) +
                   (columns[c].width == 8.43 ? "\"/>" : "\" customWidth=\"1\"/>")); // 8.43: Excel's own width
        }
        append("</cols>");
    }
    append("<sheetData>");
    if (columns.empty()) {
        rows_ = 1; // the data start on the second row all the same
        return;
    }
    std::vector<TableCell> titles;
    for (const TableColumn& c : columns)
        titles.push_back(TableCell::fromText(c.title));
    addRow(titles, Bold);
}

void XlsxSheetStream::append(QByteArrayView bytes)
{
    char* p = put(room(size_t(bytes.size())), bytes.data(), size_t(bytes.size()));
    used_ = size_t(p - buffer_.data());
}

char* XlsxSheetStream::room(size_t bytes)
{
    if (used_ + bytes > buffer_.size()) {
        flush();
        if (bytes > buffer_.size())
            buffer_.resize(bytes);
    }
    return buffer_.data() + used_;
}

void XlsxSheetStream::fail(Status st)
{
    if (status_)
        status_ = std::move(st);
}

void XlsxSheetStream::flush()
{
    const size_t n = std::exchange(used_, 0);
    if (!status_ || n == 0)
        return;
    tailSize_ += n;
    // A zip without ZIP64 records holds offsets and sizes below 4 GiB; Excel's row limit keeps our
    // sheets far below it, but a file that passed it would be broken, so it is refused instead.
    // Counted before deflating, so the sheet's size in its header stays below it too.
    if (dimensionAt_ + DimensionLength + tailSize_ >= ZipLimit) {
        fail({IoError::CannotWrite, QStringLiteral("the worksheet passes 4 GiB")});
        return;
    }
    fail(writer_->pass(buffer_, n));
}

void XlsxSheetStream::addRow(std::span<const TableCell> cells) { addRow(cells, -1); }

void XlsxSheetStream::addRow(std::span<const TableCell> cells, int style)
{
    if (!status_ || finished_)
        return;
    if (rows_ >= MaxRows || cells.size() > MaxColumns) {
        fail({IoError::CannotWrite, QStringLiteral("more rows or columns than a worksheet holds")});
        return;
    }
    const quint32 row = ++rows_;
    if (cells.empty())
        return;          // no row element, as no cell: the next row keeps its number
    char digits[8] = {}; // 7 at most, copied whole
    const size_t digitCount = size_t(std::to_chars(digits, digits + sizeof digits, row).ptr - digits);
    char* p = put(room(32), "<row r=\"");
    p = put(p, digits, digitCount);
    p = put(p, "\">");
    used_ = size_t(p - buffer_.data());
    // The cells go without their reference ("B7"): a cell without one is the one
    // after the cell before it, and every cell of ours is written, blanks too.
    // Those references were a fifth of the XML and, unlike the rest, new in
    // every row: without them the file deflates to less than half.
    for (const TableCell& cell : cells) {
        writeCell(cell, style);
        if (!status_)
            return;
    }
    p = put(room(8), "</row>");
    used_ = size_t(p - buffer_.data());
    if (firstRow_ == 0)
        firstRow_ = row;
    lastRow_ = row;
    lastColumn_ = std::max(lastColumn_, cells.size() - 1);
    if (used_ >= FlushAt)
        flush();
}

void XlsxSheetStream::writeCell(const TableCell& cell, int style)
{
    // Excel counts days from 30 December 1899.
    static const qint64 epoch = QDate(1899, 12, 30).toJulianDay();
    double number = 0;
    qint64 whole = 0;
    bool isWhole = false;
    switch (cell.kind) {
    case TableCell::Kind::Text: {
        const QStringView text = cell.text;
        if (text.size() > MaxTextLength) {
            fail({IoError::CannotWrite, QStringLiteral("a text longer than a cell holds")});
            return;
        }
        char* p = room(64 + 7 * size_t(text.size()));
        const char s = char('0' + (style < 0 ? TextStyle : style));
        if (text.isEmpty()) {
            p = put(p, "<c s=\"");
            *p++ = s;
            p = put(p, "\"/>");
        } else {
            p = put(p, "<c s=\"");
            *p++ = s;
            p = put(p, "\" t=\"inlineStr\"><is><t");
            // Blanks at either end would otherwise be dropped by the reader.
            const auto blank = [](QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
            if (blank(text.front()) || blank(text.back()))
                p = put(p, " xml:space=\"preserve\"");
            *p++ = '>';
            p = putText(p, text);
            p = put(p, "</t></is></c>");
        }
        used_ = size_t(p - buffer_.data());
        return;
    }
    case TableCell::Kind::Integer:
        whole = cell.value;
        isWhole = true;
        style = Plain;
        break;
    case TableCell::Kind::Duration:
        number = double(cell.value < 0 ? 0 : cell.value / 60) / 1440.0; // seconds dropped
        style = DurationStyle;
        break;
    case TableCell::Kind::Decimal:
        number = cell.decimal;
        style = DecimalStyle;
        break;
    case TableCell::Kind::Date:
        whole = cell.value - epoch;
        isWhole = true;
        style = DateStyle;
        break;
    case TableCell::Kind::Time:
        number = double(cell.value) / 86400.0;
        style = TimeStyle;
        break;
    }
    char* p = room(96);
    p = put(p, "<c");
    if (style != Plain) {
        p = put(p, " s=\"");
        *p++ = char('0' + style);
        *p++ = '"';
    }
    constexpr qint64 exact = qint64(1) << 53; // beyond it a number cell holds a double anyway
    if (!isWhole && !std::isfinite(number)) {
        p = put(p, "/>"); // nothing a spreadsheet could show
    } else {
        p = put(p, "><v>");
        if (isWhole && whole > -exact && whole < exact)
            p = std::to_chars(p, p + 24, whole).ptr;
        else
            p = std::to_chars(p, p + 32, isWhole ? double(whole) : number).ptr;
        p = put(p, "</v></c>");
    }
    used_ = size_t(p - buffer_.data());
}

Status XlsxSheetStream::finish()
{
    if (finished_)
        return {IoError::CannotWrite, QStringLiteral("already finished")};
    finished_ = true;
    if (!status_)
        return status_;
    append(SheetEnd);
    flush();
    fail(writer_->finish());
    if (!status_)
        return status_;
    tailCrc_ = writer_->crc();
    const quint64 directory = dimensionAt_ + DimensionLength + writer_->packed();
    if (directory >= ZipLimit)
        return status_ = {IoError::CannotWrite, QStringLiteral("the worksheet passes 4 GiB")};

    // The used range, over the blanks kept for it.
    QByteArray dimension = DimensionStart;
    if (lastRow_ == 0) {
        dimension += "A1";
    } else {
        dimension += 'A' + QByteArray::number(firstRow_);
        if (lastRow_ != firstRow_ || lastColumn_ > 0) {
            const ColumnName last = columnName(lastColumn_);
            dimension += ':' + QByteArray(last.letters.data(), qsizetype(last.length)) + QByteArray::number(lastRow_);
        }
    }
    dimension += DimensionEnd;
    dimension += QByteArray(qsizetype(DimensionLength) - dimension.size(), ' ');
    const quint32 dimensionCrc = crcOf(dimension.constData(), DimensionLength);
    const quint32 crc = quint32(
        ::crc32_combine64(::crc32_combine64(headCrc_, dimensionCrc, DimensionLength), tailCrc_, z_off64_t(tailSize_)));
    const quint64 size = headSize_ + DimensionLength + tailSize_;
    const quint64 packed = directory - sheetDataAt_;
    entries_.push_back({SheetPart, Deflated, crc, quint32(packed), quint32(size), quint32(sheetOffset_)});

    QByteArray end;
    for (const Entry& e : entries_) {
        put32(end, 0x02014b50);
        put16(end, 20); // made by: version 2.0
        entryFields(end, e.method);
        put32(end, e.crc);
        put32(end, e.packed);
        put32(end, e.size);
        put16(end, quint32(e.name.size()));
        put16(end, 0); // extra field
        put16(end, 0); // comment
        put16(end, 0); // disk
        put16(end, 0); // internal attributes
        put32(end, 0); // external attributes
        put32(end, e.offset);
        end += e.name;
    }
    const quint32 directorySize = quint32(end.size());
    put32(end, 0x06054b50);
    put16(end, 0);
    put16(end, 0);
    put16(end, quint32(entries_.size()));
    put16(end, quint32(entries_.size()));
    put32(end, directorySize);
    put32(end, quint32(directory));
    put16(end, 0); // comment
    QByteArray sizes;
    put32(sizes, crc);
    put32(sizes, quint32(packed));
    put32(sizes, quint32(size));
    if (Status st = file_.write(end); !st)
        return status_ = st;
    if (Status st = file_.writeAt(qint64(sheetOffset_) + 14, sizes); !st)
        return status_ = st;
    if (Status st = file_.writeAt(qint64(dimensionAt_), dimension); !st)
        return status_ = st;
    return status_ = file_.commit();
}

} // namespace orv

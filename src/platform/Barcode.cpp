#include "Barcode.h"

#include <zint.h>

#include <memory>

namespace orv {

QImage code128(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    if (bytes.isEmpty() || QString::fromLatin1(bytes) != text)
        return {};
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        return {};
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    symbol->height = 40;           // modules: scaled into the card's box anyway
    symbol->whitespace_width = 10; // the quiet zone on each side
    symbol->scale = 0.5f;          // one pixel per module
    const int rc = ZBarcode_Encode_and_Buffer(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                              int(bytes.size()), 0);
    if (rc >= ZINT_ERROR || !symbol->bitmap || symbol->bitmap_width <= 0 || symbol->bitmap_height <= 0) {
        qWarning("barcode not made: %s", symbol->errtxt);
        return {};
    }
    QImage out(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_Mono);
    out.setColor(0, qRgb(255, 255, 255));
    out.setColor(1, qRgb(0, 0, 0));
    const unsigned char* px = symbol->bitmap;
    for (int y = 0; y < symbol->bitmap_height; ++y)
        for (int x = 0; x < symbol->bitmap_width; ++x, px += 3)
            out.setPixel(x, y, px[0] < 128 ? 1 : 0);
    return out;
}

} // namespace orv

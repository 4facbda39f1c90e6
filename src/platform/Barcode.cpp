/*
 * Draws Code 128 symbols through libzint, opened at run time with dlopen: the first call resolves
 * three functions once and later calls reuse them. code128() checks the text, has the library fill
 * an RGB bitmap and copies it into a one-bit image; any failure gives a null image.
 */
#include "Barcode.h"

#include <zint.h>

#include <dlfcn.h>
#include <memory>

namespace orv {

namespace {

// libzint, opened on the first barcode drawn and kept: start-up does not pay for it.
struct Zint {
    decltype(&ZBarcode_Create) create = nullptr;
    decltype(&ZBarcode_Delete) remove = nullptr;
    decltype(&ZBarcode_Encode_and_Buffer) encode = nullptr;
    bool ok() const { return create && remove && encode; }
};

const Zint& zint()
{
    // Initialised once: a library that fails to load or lacks a function stays unusable for the
    // whole run, and every call returns a null image.
    static const Zint z = [] {
        Zint out;
        void* lib = dlopen(ORVALIS_ZINT_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            qWarning("barcode library not loaded: %s", dlerror());
            return out;
        }
        out.create = reinterpret_cast<decltype(out.create)>(dlsym(lib, "ZBarcode_Create"));
        out.remove = reinterpret_cast<decltype(out.remove)>(dlsym(lib, "ZBarcode_Delete"));
        out.encode = reinterpret_cast<decltype(out.encode)>(dlsym(lib, "ZBarcode_Encode_and_Buffer"));
        if (!out.ok())
            qWarning("barcode library without the functions expected");
        return out;
    }();
    return z;
}

} // namespace

QImage code128(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    // A character outside Latin-1 changes in the round trip, so such text is refused rather than
    // encoded with substitutes; empty text is refused too.
    if (bytes.isEmpty() || QString::fromLatin1(bytes) != text)
        return {};
    const Zint& z = zint();
    if (!z.ok())
        return {};
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(z.create(), z.remove);
    if (!symbol)
        return {};
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    symbol->height = 40;           // modules: scaled into the card's box anyway
    symbol->whitespace_width = 10; // the quiet zone on each side
    symbol->scale = 0.5f;          // one pixel per module
    const int rc =
        z.encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), 0);
    // Return codes below ZINT_ERROR are warnings and still leave a bitmap.
    if (rc >= ZINT_ERROR || !symbol->bitmap || symbol->bitmap_width <= 0 || symbol->bitmap_height <= 0) {
        qWarning("barcode not made: %s", symbol->errtxt);
        return {};
    }
    QImage out(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_Mono);
    out.setColor(0, qRgb(255, 255, 255));
    out.setColor(1, qRgb(0, 0, 0));
    const unsigned char* px = symbol->bitmap;
    // Three bytes per pixel: only the first is tested, under 128 becoming black (index 1).
    for (int y = 0; y < symbol->bitmap_height; ++y)
        for (int x = 0; x < symbol->bitmap_width; ++x, px += 3)
            out.setPixel(x, y, px[0] < 128 ? 1 : 0);
    return out;
}

} // namespace orv

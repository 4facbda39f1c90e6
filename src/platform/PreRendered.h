#pragma once
// Artwork the login paints in its first frame, drawn from its SVG at build
// time at the pixel size it is shown: parsing and drawing the SVG would be a
// good part of start-up. Other sizes (a high-density screen) and other
// pictures are drawn from the SVG as usual.
#include <QImage>
#include <QString>

namespace orv {

struct PreRenderedArt {
    const char16_t* resource; // ":/shell/login.svg"
    int width, height;        // pixels
    const unsigned char* pixels;
};
extern const PreRenderedArt preRenderedArt[];
extern const int preRenderedArtCount;

// The picture of `resource` drawn at exactly `pixels`, sharing the program's
// own bytes; a null image when it was not drawn at build time.
QImage preRendered(const QString& resource, const QSize& pixels);

} // namespace orv

/*
 * Finds build-time art by a linear search over the table, matching exact pixel size and resource
 * path, and wraps its bytes in a QImage without copying them.
 */
#include "PreRendered.h"

namespace orv {

QImage preRendered(const QString& resource, const QSize& pixels)
{
    for (int i = 0; i < preRenderedArtCount; ++i) {
        const PreRenderedArt& art = preRenderedArt[i];
        if (QSize(art.width, art.height) == pixels && resource == QStringView(art.resource))
            return QImage(art.pixels, art.width, art.height, art.width * 4, QImage::Format_ARGB32_Premultiplied);
    }
    return {};
}

} // namespace orv

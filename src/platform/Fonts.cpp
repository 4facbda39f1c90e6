/*
 * Builds screen and print fonts from the families the screens name. Each font lists the mapped
 * fallback family first and the given name second. A one-time set of QFont substitutions also lets
 * the given name resolve on its own. Screen sizes are converted from 1/96-inch design units to
 * points; print sizes are already points.
 */
#include "Fonts.h"

#include <QStringList>

namespace orv {

namespace {

struct Mapping {
    const char* name;
    const char* fallback;
};

constexpr Mapping mappings[] = {
    {"Verdana", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
};

void installSubstitutions()
{
    // A function-local static is initialised only once, so the substitutions are inserted on the
    // first call and skipped on every later one.
    static const bool done = [] {
        for (const Mapping& m : mappings)
            QFont::insertSubstitution(QString::fromLatin1(m.name), QString::fromLatin1(m.fallback));
        return true;
    }();
    (void)done;
}

QFont make(const QString& family, bool bold)
{
    installSubstitutions();
    QFont f(fallbackFamily(family));
    f.setFamilies(QStringList{fallbackFamily(family), family});
    f.setBold(bold);
    return f;
}

} // namespace

QString fallbackFamily(const QString& family)
{
    // The match ignores case, so "verdana" maps as "Verdana" does; any other name comes back
    // unchanged.
    for (const Mapping& m : mappings)
        if (family.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(m.fallback);
    return family;
}

QFont appFont(const QString& family, double size, bool bold)
{
    QFont f = make(family, bold);
    // Design units are 1/96 inch and points 1/72 inch, so Verdana 14 becomes 14 × 72 / 96 = 10.5
    // points.
    f.setPointSizeF(size * 72.0 / 96.0);
    return f;
}

QFont printFont(const QString& family, double points, bool bold)
{
    QFont f = make(family, bold);
    f.setPointSizeF(points);
    // No ligatures on paper: a PDF keeps "fi" as one glyph in its text, and a
    // search for "fiscale" in it would find nothing.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

} // namespace orv

#pragma once
// 64-bit FNV-1a: a checksum that notices a torn or edited record. Not a
// signature: anyone who knows the layout can compute it.
#include <QtGlobal>

namespace orv {

inline constexpr quint64 Fnv1aStart = 0xcbf29ce484222325ULL;

// Continues `h` over `n` bytes: a chain feeds one record's sum into the next.
inline quint64 fnv1a(const char* p, qsizetype n, quint64 h = Fnv1aStart)
{
    for (qsizetype i = 0; i < n; ++i) {
        h ^= quint8(p[i]);
        h *= 0x100000001b3ULL;
    }
    return h;
}

} // namespace orv

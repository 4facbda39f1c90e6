#pragma once
// A scratch folder for fuzzers that write files: in memory when /dev/shm
// exists, so the atomic saves' fsync does not stall a run on a busy disk.
#include <QDir>
#include <QTemporaryDir>

inline QString fuzzFolder()
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/orvalis-fuzz-XXXXXX")
                                                                       : QDir::tempPath() + "/orvalis-fuzz-XXXXXX");
    return dir.path() + u'/';
}

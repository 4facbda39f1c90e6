#pragma once
// A file's bytes as a test reads and writes them, and one member of an XLSX
// (a zip) as a spreadsheet would unpack it.
#include <QFile>
#include <QProcess>
#include <QTest>

namespace orvtest {

// The whole file, or "<missing>" when it cannot be read.
inline QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline void putFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Needs unzip on the PATH; empty when the member is not there.
inline QByteArray unzipped(const QString& xlsx, const QString& member)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsx, member});
    p.waitForFinished();
    return p.readAllStandardOutput();
}

} // namespace orvtest

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QtTest>

#include "TestWorld.h"
#include "fs/FileDescriptor.h"
#include "shredding/PassWriter.h"

namespace {

using Regions = std::vector<FileRegion>;

constexpr qint64 kMiB = 1 << 20;

// What a pass of the kind puts at each byte of the regions, the rest of the file as it was.
QByteArray expected(QByteArray file, PassKind kind, const Regions& regions) {
    const OverwritePass& pass = OverwritePass::of(kind);
    for (const auto& [first, end] : regions) {
        if (file.size() < end)
            file.resize(end, '\0');
        for (off_t at = first; at < end; ++at)
            file[qsizetype(at)] = pass.bytesFrom(at)[0];
    }
    return file;
}

// Whether this file system takes direct writes at all.
bool takesDirectWrites(const QString& path) {
    const FileDescriptor file(open(QFile::encodeName(path).constData(), O_WRONLY | O_DIRECT));
    return file.isValid();
}

}  // namespace

Q_DECLARE_METATYPE(Regions)

// The bytes a pass leaves are the pass's text at each offset of the regions, whichever way each
// part of a region went to the file: past the page cache for the block-aligned body, through it
// for the ragged ends.
class PassWriterTest : public QObject {
    Q_OBJECT

  private slots:
    void writesThePassOverTheRegions_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<Regions>("regions");
        QTest::addColumn<bool>("direct");  // whether a body of whole blocks goes past the cache
        QTest::newRow("shorter than a block") << qint64(100) << Regions{{0, 2844}} << false;
        QTest::newRow("whole blocks") << qint64(3 * 4096) << Regions{{0, 3 * 4096}} << true;
        QTest::newRow("ragged end") << qint64(10000) << Regions{{0, 10000}} << true;
        QTest::newRow("ragged at both ends") << qint64(20000) << Regions{{100, 15000}} << true;
        QTest::newRow("within one block") << qint64(20000) << Regions{{4100, 8000}} << false;
        QTest::newRow("two regions")
            << 5 * kMiB + 123 << Regions{{0, 3 * 4096}, {5 * 4096, 5 * kMiB + 123}} << true;
        QTest::newRow("more than one chunk") << 9 * kMiB + 7 << Regions{{0, 9 * kMiB + 7}} << true;
    }

    void writesThePassOverTheRegions() {
        QFETCH(qint64, size);
        QFETCH(Regions, regions);
        QFETCH(bool, direct);
        TestWorld world;
        QByteArray before(size, 'x');
        for (qint64 i = 0; i < size; i += 997)
            before[i] = char('a' + i % 26);
        world.writeFile("drive/victim.bin", before);
        const QString path = world.path("drive/victim.bin");
        const FileDescriptor file(open(QFile::encodeName(path).constData(), O_WRONLY));
        QVERIFY(file.isValid());

        PassWriter writer(file.get());
        QByteArray now = before;
        for (const PassKind kind : {PassKind::Ones, PassKind::Zeros, PassKind::Mixed}) {
            QVERIFY(writer.write(kind, regions));
            QVERIFY(fdatasync(file.get()) == 0);
            now = expected(before, kind, regions);
            QVERIFY2(world.readFile("drive/victim.bin") == now, "the file is not the pass");
            if (takesDirectWrites(path))
                QCOMPARE(writer.wentDirect(), direct);
        }
    }
};

QTEST_GUILESS_MAIN(PassWriterTest)
#include "tst_passwriter.moc"

// The login against a password file whose hash asks for more than the program writes: it is
// refused from its text, at the cost of reading and parsing one line, whatever memory or passes
// it names. For scale, the check of a hash as the program writes it.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "settings/PasswordStore.h"

namespace {

const QByteArray kSaltAndHash = "$" + QByteArray(22, 'A') + "$" + QByteArray(43, 'A');

// Each line as a file can hold it; the numbers are what libsodium would spend when asked.
const QByteArray kRefused[] = {
    "$argon2id$v=19$m=4194304,t=2,p=1" + kSaltAndHash,         // 4 GiB, 16 s a try
    "$argon2id$v=19$m=65536,t=4294967295,p=1" + kSaltAndHash,  // 2^32 passes
    "$argon2id$v=19$m=65536,t=2,p=255" + kSaltAndHash,         // 255 lanes
    "$argon2id$v=19$m=65536,t=2,p=1$" + QByteArray(1000, 'A') + "$" + QByteArray(43, 'A'),
};

struct PasswordFile {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("log.txt"));

    explicit PasswordFile(const QByteArray& line) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(line + "\r\n");
    }
};

void refuseOutOfRangeHash(benchmark::State& state) {
    const PasswordFile file(kRefused[state.range(0)]);
    const PasswordStore store(file.path);
    if (store.check(QStringLiteral("Secret")) != PasswordStore::Check::Damaged)
        state.SkipWithError("the hash was not refused");
    for (auto _ : state)
        benchmark::DoNotOptimize(store.check(QStringLiteral("Secret")));
}
BENCHMARK(refuseOutOfRangeHash)
    ->DenseRange(0, int(std::size(kRefused)) - 1)
    ->Unit(benchmark::kMicrosecond);

void checkWrittenHash(benchmark::State& state) {
    QTemporaryDir folder;
    PasswordStore store(folder.filePath(QStringLiteral("log.txt")));
    QString error;
    if (!store.save(QStringLiteral("Secret"), &error))
        state.SkipWithError(qPrintable(error));
    for (auto _ : state)
        benchmark::DoNotOptimize(store.check(QStringLiteral("Secret")));
}
BENCHMARK(checkWrittenHash)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

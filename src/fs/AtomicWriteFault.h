#pragma once

#include <QString>

// Makes atomic writes fail on demand, the way a full disk, a failing device or a refused rename
// would, so that tests can show what every caller of writeFileAtomically does then. While an
// object lives, each atomic write whose path ends with pathSuffix (every write when it is
// empty) fails at the given step with the given errno value; at the Write step half of the
// bytes reach the temporary file first, as on a disk that fills up midway.
class AtomicWriteFault {
  public:
    enum class Step { Create, Write, Sync, Rename };

    AtomicWriteFault(Step step, int errorCode, QString pathSuffix = QString());
    ~AtomicWriteFault();
    AtomicWriteFault(const AtomicWriteFault&) = delete;
    AtomicWriteFault& operator=(const AtomicWriteFault&) = delete;

    // The errno value a write of path must fail with at step; 0 when it goes on normally.
    static int injectedError(const QString& path, Step step);

  private:
    Step m_step;
    int m_errorCode;
    QString m_pathSuffix;
    const AtomicWriteFault* m_previous;
};

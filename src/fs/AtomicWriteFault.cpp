#include "fs/AtomicWriteFault.h"

namespace {

// The fault in force; null in every ordinary run.
const AtomicWriteFault* g_fault = nullptr;

}  // namespace

AtomicWriteFault::AtomicWriteFault(Step step, int errorCode, QString pathSuffix)
    : m_step(step),
      m_errorCode(errorCode),
      m_pathSuffix(std::move(pathSuffix)),
      m_previous(g_fault) {
    g_fault = this;
}

AtomicWriteFault::~AtomicWriteFault() {
    g_fault = m_previous;
}

int AtomicWriteFault::injectedError(const QString& path, Step step) {
    const AtomicWriteFault* fault = g_fault;
    if (fault == nullptr || fault->m_step != step || !path.endsWith(fault->m_pathSuffix))
        return 0;
    return fault->m_errorCode;
}

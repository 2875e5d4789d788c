#include "cli/TerminalProgress.h"

#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

constexpr int kDrawIntervalMs = 100;
constexpr int kBarWidth = 24;

std::int64_t nowMs() {
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &time);
    return std::int64_t(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

int terminalColumns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 20)
        return size.ws_col;
    return 80;
}

}  // namespace

TerminalProgress::TerminalProgress() : m_onTerminal(isatty(STDERR_FILENO) == 1) {}

TerminalProgress::~TerminalProgress() {
    clear();
}

void TerminalProgress::setDone(int done) {
    m_done = done;
    maybeDraw();
}

void TerminalProgress::setLabel(const QString& label) {
    m_label = label;
    m_status.clear();
    m_lastDrawMs = 0;  // a new step shows at once
    maybeDraw();
}

void TerminalProgress::setSeen(qint64 seen, const QString& what) {
    m_seen = seen;
    m_seenWhat = what;
    maybeDraw();
}

void TerminalProgress::showCleanStatus(const QString& text) {
    m_status = text;
    maybeDraw();
}

void TerminalProgress::countDeletedFile() {
    ++m_deleted;
    maybeDraw();
}

void TerminalProgress::maybeDraw() {
    if (!m_onTerminal)
        return;
    const std::int64_t now = nowMs();
    if (now - m_lastDrawMs < kDrawIntervalMs)
        return;
    m_lastDrawMs = now;
    draw();
}

void TerminalProgress::draw() {
    QString line;
    if (m_total > 0) {
        const int filled = m_done * kBarWidth / m_total;
        line = '[' + QString(filled, '#') + QString(kBarWidth - filled, '.') +
               QStringLiteral("] %1/%2 ").arg(m_done).arg(m_total);
    }
    line += QStringLiteral("%1 deleted").arg(m_deleted);
    if (!m_seenWhat.isEmpty())
        line += QStringLiteral(", %1 %2").arg(m_seen).arg(m_seenWhat);
    if (!m_label.isEmpty())
        line += QStringLiteral(" | ") + m_label;
    if (!m_status.isEmpty())
        line += QStringLiteral(": ") + QString(m_status).replace(QStringLiteral("\r\n"), " ");
    const int room = terminalColumns() - 1;
    if (line.size() > room)
        line = line.left(room - 3) + QStringLiteral("...");
    std::fprintf(stderr, "\r%s\x1b[K", qPrintable(line));
    std::fflush(stderr);
    m_drawn = true;
}

void TerminalProgress::clear() {
    if (!m_drawn)
        return;
    std::fprintf(stderr, "\r\x1b[K");
    std::fflush(stderr);
    m_drawn = false;
    m_lastDrawMs = 0;
}

#include "cli/PasswordInput.h"

#include <fcntl.h>
#include <poll.h>
#include <sodium.h>
#include <termios.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

namespace PasswordInput {
namespace {

// Far more than anyone types; the window's box takes 32767 characters.
constexpr std::size_t kMaxBytes = 128 * 1024;

// The bytes of one line, wiped when they go.
class LineBuffer {
  public:
    LineBuffer() : m_bytes(kMaxBytes) {}
    ~LineBuffer() { sodium_memzero(m_bytes.data(), m_bytes.size()); }
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    // False when the line is too long for the buffer.
    bool add(char c) {
        if (m_size == m_bytes.size())
            return false;
        m_bytes[m_size++] = c;
        return true;
    }
    QString text() const {
        std::size_t size = m_size;
        if (size > 0 && m_bytes[size - 1] == '\r')
            --size;
        return QString::fromUtf8(m_bytes.data(), qsizetype(size));
    }

  private:
    std::vector<char> m_bytes;
    std::size_t m_size = 0;
};

enum class ReadEnd { Line, Interrupted, Failed, TooLong };

// Reads up to LF or the end into line; EINTR ends it only when interruptible.
ReadEnd readLine(int fd, LineBuffer& line, bool interruptible, int* error) {
    for (;;) {
        char c = 0;
        const ssize_t got = ::read(fd, &c, 1);
        if (got == 0)
            return ReadEnd::Line;
        if (got < 0) {
            if (errno == EINTR && interruptible)
                return ReadEnd::Interrupted;
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd wait{fd, POLLIN, 0};
                ::poll(&wait, 1, -1);
                continue;
            }
            *error = errno;
            return ReadEnd::Failed;
        }
        if (c == '\n')
            return ReadEnd::Line;
        if (!line.add(c))
            return ReadEnd::TooLong;
    }
}

void writeAll(int fd, const QByteArray& bytes) {
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t done = ::write(fd, bytes.constData() + written, bytes.size() - written);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return;
        written += done;
    }
}

Result failed(const QString& error) {
    return {Outcome::Failed, {}, error};
}

Result tooLong() {
    return failed(QStringLiteral("the password is longer than %1 bytes").arg(kMaxBytes));
}

// The signals that end a program from its terminal, caught while the echo is off.
constexpr std::array kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
volatile std::sig_atomic_t g_arrived = 0;

extern "C" void noteSignal(int signal) {
    g_arrived = signal;
}

// Catches the ending signals for its lifetime, without restarting a read they interrupt.
class CaughtSignals {
  public:
    CaughtSignals() {
        g_arrived = 0;
        struct sigaction action {};
        action.sa_handler = noteSignal;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
            ::sigaction(kEndingSignals[i], &action, &m_previous[i]);
    }
    ~CaughtSignals() {
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i)
            ::sigaction(kEndingSignals[i], &m_previous[i], nullptr);
    }
    CaughtSignals(const CaughtSignals&) = delete;
    CaughtSignals& operator=(const CaughtSignals&) = delete;

    int arrived() const { return g_arrived; }

  private:
    std::array<struct sigaction, kEndingSignals.size()> m_previous{};
};

// The terminal to ask on: input and where the prompt goes, the same descriptor for /dev/tty.
struct Terminal {
    int input = -1;
    int output = -1;
    bool owned = false;

    Terminal() {
        input = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (input >= 0) {
            output = input;
            owned = true;
        } else if (::isatty(STDIN_FILENO) == 1) {
            input = STDIN_FILENO;
            output = STDERR_FILENO;
        }
    }
    ~Terminal() {
        if (owned)
            ::close(input);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
};

}  // namespace

Result fromDescriptor(int fd) {
    LineBuffer line;
    int error = 0;
    switch (readLine(fd, line, false, &error)) {
        case ReadEnd::Line:
        case ReadEnd::Interrupted:
            return {Outcome::Read, line.text(), {}};
        case ReadEnd::TooLong:
            return tooLong();
        case ReadEnd::Failed:
            break;
    }
    return failed(QStringLiteral("cannot read the password from file descriptor %1: %2")
                      .arg(fd)
                      .arg(QString::fromLocal8Bit(std::strerror(error))));
}

Result fromTerminal(const QString& prompt) {
    const Terminal terminal;
    termios saved{};
    if (terminal.input < 0 || ::tcgetattr(terminal.input, &saved) != 0)
        return {Outcome::NoTerminal, {}, {}};
    LineBuffer line;
    int error = 0;
    ReadEnd end = ReadEnd::Failed;
    int arrived = 0;
    {
        const CaughtSignals caught;
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO | ECHOE | ECHOK | ECHONL);
        // Anything typed before the prompt was echoed, so it is dropped.
        if (::tcsetattr(terminal.input, TCSAFLUSH, &quiet) != 0)
            return {Outcome::NoTerminal, {}, {}};
        writeAll(terminal.output, prompt.toUtf8());
        do
            end = readLine(terminal.input, line, true, &error);
        while (end == ReadEnd::Interrupted && caught.arrived() == 0);
        ::tcsetattr(terminal.input, TCSAFLUSH, &saved);
        writeAll(terminal.output, "\n");
        arrived = caught.arrived();
    }
    if (arrived != 0) {
        ::raise(arrived);
        return failed(QStringLiteral("stopped by a signal"));
    }
    switch (end) {
        case ReadEnd::Line:
            return {Outcome::Read, line.text(), {}};
        case ReadEnd::TooLong:
            return tooLong();
        case ReadEnd::Interrupted:
        case ReadEnd::Failed:
            break;
    }
    return failed(QStringLiteral("cannot read the password from the terminal: %1")
                      .arg(QString::fromLocal8Bit(std::strerror(error))));
}

void wipe(QString& text) {
    // Characters shared with another string are that string's to wipe.
    if (!text.isEmpty() && text.isDetached())
        sodium_memzero(text.data(), std::size_t(text.size()) * sizeof(QChar));
    text.clear();
}

}  // namespace PasswordInput

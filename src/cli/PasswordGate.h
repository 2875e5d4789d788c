#pragma once

#include <QString>

class PasswordStore;

// dorvane-cli's login, before a command that changes anything: with a password stored, the
// password is read from the file descriptor given (--password-fd) or asked on the terminal
// without echo, and held against the file as the window's login holds it. Never from an
// argument or the environment, where other users and the shell's history could see it.
namespace PasswordGate {

// Empty when the command may run: no password is stored, or the one given matches. Otherwise
// what to tell the user; nothing has been done. passwordFd < 0: ask on the terminal.
QString refusal(const PasswordStore& store, int passwordFd);

}  // namespace PasswordGate

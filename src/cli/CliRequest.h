#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for, once parsed.
struct CliRequest {
    enum class Command { Clean, ListCategories, Shred, Search, Help, Version, BadUsage };

    Command command = Command::BadUsage;
    QString usageError;  // for BadUsage: what was wrong
    bool json = false;
    // clean
    bool preview = false;
    QStringList categories;   // as named; empty: those ticked in pm.ini and the sweep
    QStringList keptCookies;  // host names whose cookies stay
    // shred
    bool verify = false;
    QStringList paths;
    // search
    QStringList patterns;
    bool cleanFound = false;
    // clean, shred, search: where the password is read from when one is stored; -1: the terminal
    int passwordFd = -1;

    // Whether the command destroys or changes anything, and so needs the stored password.
    bool changesAnything() const {
        return (command == Command::Clean && !preview) || command == Command::Shred ||
               (command == Command::Search && cleanFound);
    }
};

// The process's exit status.
enum class ExitStatus { Success = 0, SomethingNotDone = 1, BadUsage = 2 };

#pragma once

#include <QProcessEnvironment>
#include <QString>

#include "homepage/HomePageFile.h"

class Dialogs;
class HomePageView;
class HomePageWrites;
class PlatformPaths;
class RegistryStore;

// Keeps the browser's start page at the address the user chose. The guarded address
// (sGuardedHomeUrl) comes from HomePage.txt when the user saved one, else from the start page
// found in the registry at the last refresh; each tick writes a saved address back into the
// registry, and a found one once the registry's page has moved away from it. Without any
// address, nothing is enforced until one turns up.
//
// The registry's start page stands for the home page of the user's browsers (its provider
// writes every profile), and what each browser made of it reaches the guard through
// HomePageWrites, so that Save tells what really happened: set, waiting for a running browser to
// close, not possible, or no browser to set it in.
class HomePageGuard {
  public:
    // How often the start page is written back.
    static constexpr int TickInterval = 60000;  // milliseconds

    HomePageGuard(const PlatformPaths& paths, RegistryStore& store, Dialogs& dialogs,
                  HomePageView& view, HomePageWrites& browserWrites);

    const QString& sGuardedHomeUrl() const { return m_sGuardedHomeUrl; }

    QString GetHomeUrlFromFile(QString* error = nullptr) const {
        return m_file.GetHomeUrlFromFile(error);
    }
    bool WriteHomeUrlToFile(const QString& sHomeURL, QString* error = nullptr) const {
        return m_file.WriteHomeUrlToFile(sHomeURL, error);
    }

    // The browser's start page; empty when its key cannot be opened or the value is missing.
    QString GetIEStartPage() const;
    // Writes the start page into the existing key; a failure is silent.
    void SetIEStartPage(const QString& url);

    // Takes the guarded address from the file, else from the registry, and shows it. A
    // HomePage.txt that cannot be read is reported once, not at every refresh.
    void refresh();
    // The timer's work: finds an address when there is none yet and writes it back.
    void tick();
    // Saves the typed address exactly as typed, or asks for one when the box is empty, and tells
    // the user which browsers took it. When HomePage.txt cannot take it, the address is still
    // guarded for this run and the user is told that it will not outlive it.
    void save();
    // Puts the blank page into the box; nothing is saved until save().
    void useBlank();

  private:
    // The saved address, else the browser's current start page; *error as for the file.
    QString addressToGuard(QString* error = nullptr);

    HomePageFile m_file;
    RegistryStore& m_store;
    Dialogs& m_dialogs;
    HomePageView& m_view;
    HomePageWrites& m_browserWrites;
    QProcessEnvironment m_environment;
    QString m_sGuardedHomeUrl;
    // Whether m_sGuardedHomeUrl is the user's own (saved), not one found in the browser.
    bool m_guardingSavedAddress = false;
    QString m_reportedReadError;
};

#pragma once

#include <QSet>
#include <QString>
#include <optional>

class Dialogs;
class Options;

// Copies the options between the settings model and pm.ini, and the two pop-up URL lists
// between the model and whitelist.ini / blacklist.ini. Whoever shows the model (the window,
// the pop-up blocker) follows it through its change signals.
class SettingsStore {
  public:
    SettingsStore(QString programFolder, Options& options, Dialogs& dialogs);

    // Why a load stopped: the words of the window's message box, and the same in full for the
    // command line, which has no window around it: the file, and for a value its key, the value
    // and the form expected.
    struct LoadFailure {
        QString message;
        QString detail;
        // Every check box had its value from the file before the loading stopped.
        bool boxesRead = false;
    };

    // Fills the model, in the order of the load keys. Any error stops the loading where it
    // happened, with one message box; the settings set so far keep their new values.
    void LoadSettings();
    // The same load without the message box.
    std::optional<LoadFailure> load();
    // Writes every key and both list files; does nothing while the settings are loading.
    // Nothing that is there and was not read is overwritten: a pm.ini that cannot be read is
    // left as it is, and a list file is written only when this run loaded it or it does not
    // exist yet (an early stop of the loading leaves the lists unread).
    void SaveSettings();

    bool isLoading() const { return m_loading; }
    QString iniPath() const;

  private:
    // Loads the keys and the lists; why, when it stopped early.
    std::optional<LoadFailure> loadAll();
    QString listPath(const char* fileName) const;
    // Whether the list file may be replaced by the rows of its list.
    bool mayWriteList(const char* fileName) const;

    QString m_programFolder;
    Options& m_options;
    Dialogs& m_dialogs;
    bool m_loading = false;
    // The list files read by LoadSettings, by file name.
    QSet<QString> m_loadedLists;
};

#pragma once

#include <QSet>
#include <QString>

class Dialogs;
class Options;

// Copies the options between the settings model and pm.ini, and the two pop-up URL lists
// between the model and whitelist.ini / blacklist.ini. Whoever shows the model (the window,
// the pop-up blocker) follows it through its change signals.
class SettingsStore {
  public:
    SettingsStore(QString programFolder, Options& options, Dialogs& dialogs);

    // Fills the model, in the order of the load keys. Any error stops the loading where it
    // happened, with one message box; the settings set so far keep their new values.
    void LoadSettings();
    // Writes every key and both list files; does nothing while the settings are loading.
    // Nothing that is there and was not read is overwritten: a pm.ini that cannot be read is
    // left as it is, and a list file is written only when this run loaded it or it does not
    // exist yet (an early stop of the loading leaves the lists unread).
    void SaveSettings();

    bool isLoading() const { return m_loading; }
    QString iniPath() const;

  private:
    // Loads the keys and the lists; an error's description when it stopped early.
    QString loadAll();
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

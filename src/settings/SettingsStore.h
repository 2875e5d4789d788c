#pragma once

#include <QSet>
#include <QString>

class Dialogs;
class PopupBlocker;
class SettingsForm;

// Copies the options between the main window's controls and pm.ini, and the two pop-up URL
// lists between their list views and whitelist.ini / blacklist.ini.
class SettingsStore {
  public:
    SettingsStore(QString programFolder, SettingsForm& form, PopupBlocker& popupBlocker,
                  Dialogs& dialogs);

    // Fills the window. Any error stops the loading where it happened, with one message box;
    // the controls set so far keep their new states.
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
    // Whether the list file may be replaced by the items of its list view.
    bool mayWriteList(const char* fileName) const;

    QString m_programFolder;
    SettingsForm& m_form;
    PopupBlocker& m_popupBlocker;
    Dialogs& m_dialogs;
    bool m_loading = false;
    // The list files read by LoadSettings, by file name.
    QSet<QString> m_loadedLists;
};

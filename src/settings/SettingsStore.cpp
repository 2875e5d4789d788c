#include "settings/SettingsStore.h"

#include <QFile>
#include <QScopeGuard>

#include <sys/stat.h>
#include <cerrno>

#include "platform/Dialogs.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramTitle.h"
#include "popup/PopupBlocker.h"
#include "settings/LastScanText.h"
#include "settings/ListFile.h"
#include "settings/SettingsForm.h"
#include "settings/SettingsKeys.h"
#include "settings/ValueForms.h"

using SettingsKeys::Form;

namespace {

const QString kSection = QString::fromLatin1(SettingsKeys::kSection);

// Each list file with the list view it belongs to.
const std::pair<const char*, const char*> kListFiles[] = {
    {SettingsKeys::kWhiteListFile, SettingsKeys::kWhiteList},
    {SettingsKeys::kBlackListFile, SettingsKeys::kBlackList},
};

// The loading sets both members of the start-up option pairs, member 0 first.
QString secondMember(const QString& control) {
    if (control == QLatin1String("chkStartAtStartup(0)"))
        return QStringLiteral("chkStartAtStartup(1)");
    if (control == QLatin1String("chkCleanOnStartUp(0)"))
        return QStringLiteral("chkCleanOnStartUp(1)");
    return {};
}

}  // namespace

SettingsStore::SettingsStore(QString programFolder, SettingsForm& form, PopupBlocker& popupBlocker,
                             Dialogs& dialogs)
    : m_programFolder(std::move(programFolder)),
      m_form(form),
      m_popupBlocker(popupBlocker),
      m_dialogs(dialogs) {}

QString SettingsStore::iniPath() const {
    return m_programFolder + '/' + QLatin1String(SettingsKeys::kFileName);
}

QString SettingsStore::listPath(const char* fileName) const {
    return m_programFolder + '/' + QLatin1String(fileName);
}

void SettingsStore::LoadSettings() {
    m_loading = true;
    const auto clearFlag = qScopeGuard([this] { m_loading = false; });
    const QString error = loadAll();
    if (!error.isEmpty())
        m_dialogs.information(error, programTitle(), DialogIcon::None);
}

QString SettingsStore::loadAll() {
    // A missing file is reported with the system's own words; a pipe in the file's place is
    // refused instead of waited on.
    ProfileFile ini(iniPath());
    if (!ini.load())
        return ini.loadError();
    if (ini.isEmptyFile())
        return {};
    for (const SettingsKeys::Key& key : SettingsKeys::loadOrder()) {
        const QString control = QString::fromLatin1(key.control);
        const QString value = ini.value(kSection, QString::fromLatin1(key.name));
        switch (key.form) {
            case Form::LastScanStamp:
                if (!value.isEmpty()) {
                    m_form.setCaption(control, value);
                    m_form.setStatusPanelText(QStringLiteral("lastscan"), lastScanText(value));
                }
                break;
            case Form::PopupStatus:
                m_form.setCaption(control, value);
                if (value != PopupBlocker::kActivateCaption)
                    m_popupBlocker.StartPopupBlocker();
                else
                    m_popupBlocker.StopPopupBlocker();
                break;
            case Form::CheckBox: {
                const std::optional<int> state = ValueForms::checkBoxState(value);
                if (!state)
                    return ValueForms::kInvalidPropertyValue;
                m_form.setCheckValue(control, *state);
                if (const QString other = secondMember(control); !other.isEmpty())
                    m_form.setCheckValue(other, *state);
                break;
            }
            case Form::Option: {
                const std::optional<bool> chosen = ValueForms::boolean(value);
                if (!chosen)
                    return ValueForms::kTypeMismatch;
                m_form.setOptionValue(control, *chosen);
                break;
            }
        }
    }

    for (const auto& [fileName, listControl] : kListFiles) {
        QString error;
        const QStringList items = ListFile::load(listPath(fileName), &error);
        if (!error.isEmpty())
            return error;
        for (const QString& item : items)
            m_form.appendListItem(QString::fromLatin1(listControl), item);
        m_loadedLists.insert(QString::fromLatin1(fileName));
    }
    return {};
}

bool SettingsStore::mayWriteList(const char* fileName) const {
    if (m_loadedLists.contains(QString::fromLatin1(fileName)))
        return true;
    // Not read this run: only a file that is not there yet loses nothing. A dangling symbolic
    // link is something there.
    struct stat info {};
    return ::lstat(QFile::encodeName(listPath(fileName)).constData(), &info) != 0 &&
           errno == ENOENT;
}

void SettingsStore::SaveSettings() {
    if (m_loading)
        return;

    ProfileFile ini(iniPath());
    ini.load();
    for (const SettingsKeys::Key& key : SettingsKeys::saveOrder()) {
        const QString control = QString::fromLatin1(key.control);
        QString value;
        switch (key.form) {
            case Form::CheckBox:
                value = QString::number(m_form.checkValue(control));
                break;
            case Form::Option:
                value = ValueForms::booleanText(m_form.optionValue(control));
                break;
            case Form::LastScanStamp:
            case Form::PopupStatus:
                value = m_form.caption(control);
                break;
        }
        ini.setValue(kSection, QString::fromLatin1(key.name), value);
    }

    // A save that did not reach the disk is reported once: the user would otherwise lose
    // settings without knowing.
    QStringList errors;
    QString error;
    // A pm.ini that is there but cannot be read would lose whatever it holds.
    if (ini.isUnreadable())
        errors << ini.loadError();
    else if (!ini.save(&error))
        errors << error;
    for (const auto& [fileName, listControl] : kListFiles) {
        const QStringList items = m_form.listItems(QString::fromLatin1(listControl));
        if (!mayWriteList(fileName)) {
            // Addresses added this run would be lost without a word.
            if (!items.isEmpty())
                errors << QLatin1String(fileName) +
                              QStringLiteral(" was not read at start-up and is left as it is.");
            continue;
        }
        if (!ListFile::save(listPath(fileName), items, &error))
            errors << error;
    }
    if (!errors.isEmpty())
        m_dialogs.information(QStringLiteral("The settings could not be saved in ") +
                                  m_programFolder + QStringLiteral(": ") + errors.first(),
                              programTitle(), DialogIcon::Warning);
}

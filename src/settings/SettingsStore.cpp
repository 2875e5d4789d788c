#include "settings/SettingsStore.h"

#include <QFile>
#include <QScopeGuard>

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>

#include "platform/Dialogs.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramTitle.h"
#include "settings/ListFile.h"
#include "settings/Options.h"
#include "settings/SettingsKeys.h"
#include "settings/ValueForms.h"

using SettingsKeys::Form;

namespace {

const QString kSection = QString::fromLatin1(SettingsKeys::kSection);

// Each list file with the list it belongs to.
const std::pair<const char*, Options::UrlList> kListFiles[] = {
    {SettingsKeys::kWhiteListFile, Options::UrlList::White},
    {SettingsKeys::kBlackListFile, Options::UrlList::Black},
};

}  // namespace

SettingsStore::SettingsStore(QString programFolder, Options& options, Dialogs& dialogs)
    : m_programFolder(std::move(programFolder)), m_options(options), m_dialogs(dialogs) {}

QString SettingsStore::iniPath() const {
    return m_programFolder + '/' + QLatin1String(SettingsKeys::kFileName);
}

QString SettingsStore::listPath(const char* fileName) const {
    return m_programFolder + '/' + QLatin1String(fileName);
}

void SettingsStore::LoadSettings() {
    if (const std::optional<LoadFailure> failure = load())
        m_dialogs.information(failure->message, programTitle(), DialogIcon::None);
}

std::optional<SettingsStore::LoadFailure> SettingsStore::load() {
    m_loading = true;
    const auto clearFlag = qScopeGuard([this] { m_loading = false; });
    return loadAll();
}

std::optional<SettingsStore::LoadFailure> SettingsStore::loadAll() {
    // The system's words do not always name the file.
    const auto fileFailure = [](const QString& path, const QString& error, bool boxesRead) {
        return LoadFailure{
            error, error.contains(path) ? error : path + QStringLiteral(": ") + error, boxesRead};
    };
    qsizetype boxesLeft =
        std::count_if(SettingsKeys::loadOrder().begin(), SettingsKeys::loadOrder().end(),
                      [](const SettingsKeys::Key& key) { return key.form == Form::CheckBox; });
    const auto valueFailure = [&](const QString& message, const SettingsKeys::Key& key,
                                  const QString& value, const char* expected) {
        return LoadFailure{
            message,
            QStringLiteral("%1: [%2] %3=\"%4\": expected %5")
                .arg(iniPath(), kSection, QLatin1String(key.name), value, QLatin1String(expected)),
            boxesLeft == 0};
    };
    // A missing file is reported with the system's own words; a pipe in the file's place is
    // refused instead of waited on.
    ProfileFile ini(iniPath());
    if (!ini.load())
        return fileFailure(iniPath(), ini.loadError(), false);
    if (ini.isEmptyFile())
        return {};
    for (const SettingsKeys::Key& key : SettingsKeys::loadOrder()) {
        const QString value = ini.value(kSection, QString::fromLatin1(key.name));
        switch (key.form) {
            case Form::LastScanStamp:
                if (!value.isEmpty())
                    m_options.setLastScan(value);
                break;
            case Form::PopupStatus:
                // Any caption but the one that offers to switch it on means it was on; the
                // empty one too.
                m_options.setPopupBlockerOn(value != Options::kActivateBlockerCaption);
                break;
            case Form::CheckBox: {
                const std::optional<int> state = ValueForms::checkBoxState(value);
                if (!state)
                    return valueFailure(ValueForms::kInvalidPropertyValue, key, value,
                                        "a check box state: 0, 1 or 2");
                m_options.setBox(key.box, Options::BoxState(*state));
                --boxesLeft;
                break;
            }
            case Form::Option: {
                const std::optional<bool> chosen = ValueForms::boolean(value);
                if (!chosen)
                    return valueFailure(ValueForms::kTypeMismatch, key, value,
                                        "True, False or a number");
                m_options.setOption(key.group, key.member, *chosen);
                break;
            }
        }
    }

    for (const auto& [fileName, list] : kListFiles) {
        QString error;
        const QStringList rows = ListFile::load(listPath(fileName), &error);
        if (!error.isEmpty())
            return fileFailure(listPath(fileName), error, true);
        // Rows already there stay: the file's rows come after them.
        if (!rows.isEmpty())
            m_options.setUrlList(list, m_options.urlList(list) + rows);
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
        QString value;
        switch (key.form) {
            case Form::CheckBox:
                value = QString::number(int(m_options.box(key.box)));
                break;
            case Form::Option:
                value = ValueForms::booleanText(m_options.isChosen(key.group, key.member));
                break;
            case Form::LastScanStamp:
                value = m_options.lastScan();
                break;
            case Form::PopupStatus:
                value = m_options.popupBlockerOn() ? Options::kDisableBlockerCaption
                                                   : Options::kActivateBlockerCaption;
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
    for (const auto& [fileName, list] : kListFiles) {
        const QStringList& items = m_options.urlList(list);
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

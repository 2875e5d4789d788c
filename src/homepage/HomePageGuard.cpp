#include "homepage/HomePageGuard.h"

#include <QSet>

#include "browser/HomePageBrowsers.h"
#include "homepage/HomePageView.h"
#include "platform/Dialogs.h"
#include "platform/PlatformPaths.h"
#include "platform/ProgramTitle.h"
#include "registry/RegistryHelpers.h"
#include "registry/RegistryRoutines.h"

namespace {

const QString kBrowserKeyRoot = QStringLiteral("Software\\Microsoft\\Internet Explorer");
const QString kBrowserSubkey = QStringLiteral("Main");
const QString kStartPage = QStringLiteral("Start Page");

// "Chromium", "Chromium and Firefox", "Chromium, Brave and Firefox".
QString joinedNames(QStringList names) {
    names.removeDuplicates();
    const QString last = names.takeLast();
    return names.isEmpty() ? last
                           : names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QStringList browsersWith(const QList<HomePageWrite>& writes, bool (*pick)(StoreOutcome)) {
    QStringList names;
    for (const HomePageWrite& write : writes) {
        if (pick(write.outcome))
            names.append(write.browser);
    }
    return names;
}

// What Save tells the user: whether the browsers took the address, and whether it was kept for
// the next start.
struct SaveReport {
    QStringList paragraphs;
    DialogIcon icon = DialogIcon::Information;
};

SaveReport saveReport(const QList<HomePageWrite>& writes, const QString& fileError) {
    const QStringList taken =
        browsersWith(writes, [](StoreOutcome outcome) { return outcome == StoreOutcome::Changed; });
    const QStringList waiting = browsersWith(
        writes, [](StoreOutcome outcome) { return outcome == StoreOutcome::BrowserRunning; });
    const QStringList failed = browsersWith(writes, [](StoreOutcome outcome) {
        return outcome != StoreOutcome::Changed && outcome != StoreOutcome::BrowserRunning;
    });
    SaveReport report;
    if (!taken.isEmpty()) {
        report.paragraphs << (fileError.isEmpty()
                                  ? QStringLiteral("Home Page URL Has been Set")
                                  : QStringLiteral("The home page is set, but it could not be "
                                                   "saved for the next start: ") +
                                        fileError);
    } else if (writes.isEmpty()) {
        report.paragraphs << QStringLiteral(
            "No web browser profile was found, so no browser's home page was changed. The "
            "address is guarded and will be set in the browsers once they have a profile.");
    }
    if (!waiting.isEmpty()) {
        report.paragraphs << (QSet<QString>(waiting.begin(), waiting.end()).size() == 1
                                  ? QStringLiteral("The home page will be set in %1 once it is "
                                                   "closed.")
                                  : QStringLiteral("The home page will be set in %1 once they "
                                                   "are closed."))
                                 .arg(joinedNames(waiting));
    }
    if (!failed.isEmpty())
        report.paragraphs
            << QStringLiteral("The home page could not be set in %1.").arg(joinedNames(failed));
    if (taken.isEmpty() && !fileError.isEmpty())
        report.paragraphs << QStringLiteral("The address could not be saved for the next start: ") +
                                 fileError;
    if (!failed.isEmpty() || !fileError.isEmpty() || writes.isEmpty())
        report.icon = DialogIcon::Warning;
    return report;
}

}  // namespace

HomePageGuard::HomePageGuard(const PlatformPaths& paths, RegistryStore& store, Dialogs& dialogs,
                             HomePageView& view, HomePageWrites& browserWrites)
    : m_file(paths.programFile(QStringLiteral("HomePage.txt"))),
      m_store(store),
      m_dialogs(dialogs),
      m_view(view),
      m_browserWrites(browserWrites),
      m_environment(paths.environment()) {}

QString HomePageGuard::GetIEStartPage() const {
    RegistryRoutines routines(m_store, m_environment);
    routines.setHKEY(Registry::HKEY_CURRENT_USER);
    routines.setKeyRoot(kBrowserKeyRoot);
    routines.setSubkey(kBrowserSubkey);
    const QVariant page = routines.GetRegistryValue(kStartPage);
    // The failure marker must never become the enforced page; a start page that really reads
    // "Error!" still sits in a key that opens.
    if (page.toString() == RegistryRoutines::ErrorText && !routines.KeyExists())
        return QString();
    return page.toString();
}

void HomePageGuard::SetIEStartPage(const QString& url) {
    SetRegistryString(m_store, Registry::HKEY_CURRENT_USER, kBrowserKeyRoot, kBrowserSubkey,
                      kStartPage, url);
}

QString HomePageGuard::addressToGuard(QString* error) {
    const QString saved = GetHomeUrlFromFile(error);
    m_guardingSavedAddress = !saved.isEmpty();
    return saved.isEmpty() ? GetIEStartPage() : saved;
}

void HomePageGuard::refresh() {
    QString error;
    m_sGuardedHomeUrl = addressToGuard(&error);
    m_view.setHomeUrlText(m_sGuardedHomeUrl);
    if (error.isEmpty()) {
        m_reportedReadError.clear();
    } else if (error != m_reportedReadError) {
        m_reportedReadError = error;
        m_dialogs.information(
            QStringLiteral("HomePage.txt could not be read and was left as it is: ") + error,
            programTitle(), DialogIcon::Warning);
    }
}

void HomePageGuard::tick() {
    if (m_sGuardedHomeUrl.isEmpty())
        m_sGuardedHomeUrl = addressToGuard();
    if (m_sGuardedHomeUrl.isEmpty())
        return;
    // The user's saved address is written every time. One only found in the browser is written
    // back only once something has changed it there: writing it sets it, and opening it at
    // start, in every other profile too, which the user never asked for.
    if (!m_guardingSavedAddress && GetIEStartPage() == m_sGuardedHomeUrl)
        return;
    SetIEStartPage(m_sGuardedHomeUrl);
}

void HomePageGuard::save() {
    // Typed text is taken as it stands: blanks only are an address too.
    const QString typed = m_view.homeUrlText();
    if (typed.isEmpty()) {
        m_dialogs.information(QStringLiteral("Please specify Home Page URL"), programTitle(),
                              DialogIcon::Critical);
        m_view.focusHomeUrl();
        return;
    }
    // Only this write's outcome counts: an earlier one is forgotten first.
    m_browserWrites.takeLastWrite();
    SetIEStartPage(typed);
    const QList<HomePageWrite> writes =
        m_browserWrites.takeLastWrite().value_or(QList<HomePageWrite>());
    m_sGuardedHomeUrl = typed;
    m_guardingSavedAddress = true;
    QString error;
    if (!WriteHomeUrlToFile(typed, &error) && error.isEmpty())
        error = QStringLiteral("HomePage.txt could not be written.");
    const SaveReport report = saveReport(writes, error);
    m_dialogs.information(report.paragraphs.join(QStringLiteral("\n\n")), programTitle(),
                          report.icon);
}

void HomePageGuard::useBlank() {
    m_view.setHomeUrlText(QStringLiteral("about:blank"));
}

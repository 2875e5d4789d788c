#include "homepage/HomePageGuard.h"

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

}  // namespace

HomePageGuard::HomePageGuard(const PlatformPaths& paths, RegistryStore& store, Dialogs& dialogs,
                             HomePageView& view)
    : m_file(paths.programFile(QStringLiteral("HomePage.txt"))),
      m_store(store),
      m_dialogs(dialogs),
      m_view(view),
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

QString HomePageGuard::addressToGuard(QString* error) const {
    const QString saved = GetHomeUrlFromFile(error);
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
    if (!m_sGuardedHomeUrl.isEmpty())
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
    SetIEStartPage(typed);
    m_sGuardedHomeUrl = typed;
    QString error;
    if (!WriteHomeUrlToFile(typed, &error)) {
        m_dialogs.information(QStringLiteral("The home page is set, but it could not be saved "
                                             "for the next start: ") +
                                  error,
                              programTitle(), DialogIcon::Warning);
        return;
    }
    m_dialogs.information(QStringLiteral("Home Page URL Has been Set"), programTitle(),
                          DialogIcon::Information);
}

void HomePageGuard::useBlank() {
    m_view.setHomeUrlText(QStringLiteral("about:blank"));
}

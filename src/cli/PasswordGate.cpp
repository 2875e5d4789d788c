#include "cli/PasswordGate.h"

#include "cli/PasswordInput.h"
#include "settings/PasswordStore.h"

namespace PasswordGate {

namespace {

QString damaged(const PasswordStore& store) {
    return QStringLiteral("The password file %1 is damaged; nothing was done.").arg(store.path());
}

}  // namespace

QString refusal(const PasswordStore& store, int passwordFd) {
    if (!store.isPasswordStored())
        return {};
    // Nothing would match a damaged file: it is not worth asking.
    if (store.storedForm() == PasswordStore::Form::Damaged)
        return damaged(store);
    PasswordInput::Result given =
        passwordFd >= 0 ? PasswordInput::fromDescriptor(passwordFd)
                        : PasswordInput::fromTerminal(QStringLiteral("Dorvane password: "));
    if (given.outcome == PasswordInput::Outcome::NoTerminal)
        return QStringLiteral(
            "Dorvane is protected by a password and there is no terminal to ask for it on: give "
            "it with --password-fd N; nothing was done.");
    if (given.outcome == PasswordInput::Outcome::Failed)
        return given.error + QStringLiteral("; nothing was done.");
    const PasswordStore::Check check = store.check(given.text);
    PasswordInput::wipe(given.text);
    switch (check) {
        case PasswordStore::Check::Matches:
        case PasswordStore::Check::NothingStored:  // removed meanwhile: nothing to open
            return {};
        case PasswordStore::Check::DoesNotMatch:
            break;
        case PasswordStore::Check::Damaged:
            return damaged(store);
    }
    return QStringLiteral("Wrong password; nothing was done.");
}

}  // namespace PasswordGate

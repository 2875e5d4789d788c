#include "browser/StoreOutcome.h"

QString leftAloneReason(StoreOutcome outcome) {
    switch (outcome) {
        case StoreOutcome::Changed:
        case StoreOutcome::Absent:
            return QString();
        case StoreOutcome::BrowserRunning:
            return QStringLiteral("the browser has it open; close the browser and clean again");
        case StoreOutcome::UnknownSchema:
            return QStringLiteral("it is kept in a form Dorvane does not know");
        case StoreOutcome::Failed:
            break;
        case StoreOutcome::Link:
            return QStringLiteral("it is a symbolic link, which Dorvane does not follow");
        case StoreOutcome::NotUtf8:
            return QStringLiteral("it is not UTF-8 text");
        case StoreOutcome::NulBytes:
            return QStringLiteral("it holds NUL bytes");
        case StoreOutcome::Damaged:
            return QStringLiteral("it is damaged: SQLite's integrity check fails");
        case StoreOutcome::Locked:
            return QStringLiteral("another program has it locked; close it and clean again");
        case StoreOutcome::NewerVersion:
            return QStringLiteral("a newer browser version wrote it than Dorvane knows");
    }
    return QStringLiteral("it could not be changed");
}

#include "desktop/ShellVerb.h"

QString ShellVerb::id() const {
    QString id = QStringLiteral("dorvane");
    bool dash = false;
    for (const QChar c : name.toLower()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!plain) {
            dash = true;
            continue;
        }
        if (dash || id.size() == 7)
            id += '-';
        dash = false;
        id += c;
    }
    return target == Target::Folders ? id + QStringLiteral("-folders") : id;
}

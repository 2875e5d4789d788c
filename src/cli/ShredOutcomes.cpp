#include "cli/ShredOutcomes.h"

#include "cli/CommandOutput.h"
#include "shredding/KeptFiles.h"

namespace {

using Outcome = ShredReport::Outcome;

QString outcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::InPlace:
            return QStringLiteral("overwritten-in-place");
        case Outcome::MaySurvive:
            return QStringLiteral("overwritten-old-copies-may-survive");
        case Outcome::NotOverwritten:
            break;
    }
    return QStringLiteral("not-overwritten");
}

QString verificationName(Verification verification) {
    switch (verification) {
        case Verification::NotAsked:
            break;
        case Verification::Verified:
            return QStringLiteral("verified");
        case Verification::VerifiedThroughCache:
            return QStringLiteral("verified-through-cache");
        case Verification::Differs:
            return QStringLiteral("differs");
        case Verification::Unreadable:
            return QStringLiteral("unreadable");
    }
    return QString();
}

// What the file's line says in brackets after its path.
QString detail(const ShredResult& result, std::optional<Outcome> outcome) {
    if (outcome == Outcome::NotOverwritten)
        return KeptFiles::reasonText(result.kept);
    QStringList parts;
    if (outcome == Outcome::MaySurvive)
        parts << QStringLiteral("old copies may survive: ") + ShredReport::doubtText(result.reach);
    if (result.verification == Verification::Verified)
        parts << QStringLiteral("verified");
    else if (result.verification != Verification::NotAsked)
        parts << ShredReport::verificationText(result.verification);
    return parts.join(QStringLiteral("; "));
}

}  // namespace

QString ShredOutcomes::note(const QString& path, const ShredResult& result, QJsonObject entry,
                            const QString& shown) {
    m_report.note(path, result);
    const std::optional<Outcome> outcome = ShredReport::outcomeOf(result);
    entry.insert(QStringLiteral("path"), path);
    entry.insert(QStringLiteral("destroyed"), result.kept == KeptReason::None);
    if (outcome)
        entry.insert(QStringLiteral("outcome"), outcomeName(*outcome));
    if (result.kept != KeptReason::None)
        entry.insert(QStringLiteral("reason"), KeptFiles::reasonText(result.kept));
    if (outcome == Outcome::MaySurvive)
        entry.insert(QStringLiteral("oldCopiesMaySurvive"), ShredReport::doubtText(result.reach));
    if (result.verification != Verification::NotAsked)
        entry.insert(QStringLiteral("verification"), verificationName(result.verification));
    m_files.append(entry);

    QString line = (result.kept == KeptReason::None ? QStringLiteral("shredded  ")
                                                    : QStringLiteral("kept      ")) +
                   (shown.isEmpty() ? path : shown);
    if (const QString said = detail(result, outcome); !said.isEmpty())
        line += QStringLiteral(" (") + said + ')';
    return line;
}

void ShredOutcomes::finish(const ShredReport& report, CommandOutput& output,
                           QJsonObject& document) {
    if (report.isEmpty())
        return;
    for (const QString& line : report.countLines())
        output.line(line);
    for (const KeptFiles::Entry& kept : report.kept().entries())
        output.problem(kept.path + QStringLiteral(": not destroyed, ") +
                       KeptFiles::reasonText(kept.reason));
    for (const ShredReport::Entry& doubtful : report.doubtful()) {
        if (doubtful.failedVerification)
            output.problem(doubtful.path + QStringLiteral(": ") + doubtful.why);
        else
            output.warning(doubtful.path + QStringLiteral(": ") + doubtful.why);
    }
    QJsonObject counts{{QStringLiteral("overwrittenInPlace"), report.count(Outcome::InPlace)},
                       {QStringLiteral("oldCopiesMaySurvive"), report.count(Outcome::MaySurvive)},
                       {QStringLiteral("notOverwritten"), report.count(Outcome::NotOverwritten)}};
    if (report.verified() + report.verificationFailed() > 0) {
        counts.insert(QStringLiteral("verified"), report.verified());
        counts.insert(QStringLiteral("verificationFailed"), report.verificationFailed());
    }
    document.insert(QStringLiteral("report"), counts);
}

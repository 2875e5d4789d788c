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
        case Outcome::LinkRemoved:
            return QStringLiteral("link-removed");
        case Outcome::Missing:
            return QStringLiteral("missing");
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

// The first word of a file's line: what became of the name.
QString lineWord(const ShredResult& result, std::optional<Outcome> outcome) {
    if (outcome == Outcome::Missing)
        return QStringLiteral("missing   ");
    if (outcome == Outcome::LinkRemoved || (result.kept != KeptReason::None && result.removed))
        return QStringLiteral("removed   ");
    if (result.kept != KeptReason::None)
        return QStringLiteral("kept      ");
    return QStringLiteral("shredded  ");
}

// What the file's line says in brackets after its path.
QString detail(const ShredResult& result, std::optional<Outcome> outcome) {
    if (outcome == Outcome::NotOverwritten)
        return KeptFiles::reasonText(result.kept);
    if (outcome == Outcome::LinkRemoved)
        return ShredReport::linkRemovedText();
    if (outcome == Outcome::Missing)
        return ShredReport::missingText();
    QStringList parts;
    if (result.overwritten && !result.removed)
        parts << QStringLiteral("overwritten, but its name could not be removed");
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
    // Destroyed is the content: a removed link or name has not destroyed any.
    entry.insert(QStringLiteral("destroyed"), result.overwritten);
    entry.insert(QStringLiteral("removed"), result.removed);
    if (outcome)
        entry.insert(QStringLiteral("outcome"), outcomeName(*outcome));
    if (result.kept != KeptReason::None)
        entry.insert(QStringLiteral("reason"), KeptFiles::reasonText(result.kept));
    else if (outcome == Outcome::LinkRemoved || outcome == Outcome::Missing)
        entry.insert(QStringLiteral("reason"), detail(result, outcome));
    if (outcome == Outcome::MaySurvive)
        entry.insert(QStringLiteral("oldCopiesMaySurvive"), ShredReport::doubtText(result.reach));
    if (result.verification != Verification::NotAsked)
        entry.insert(QStringLiteral("verification"), verificationName(result.verification));
    if (m_keep == Files::All)
        m_files.append(entry);
    m_last = entry;

    QString line = lineWord(result, outcome) + (shown.isEmpty() ? path : shown);
    if (const QString said = detail(result, outcome); !said.isEmpty())
        line += QStringLiteral(" (") + said + ')';
    return line;
}

int ShredOutcomes::shredded() const {
    return m_report.count(Outcome::InPlace) + m_report.count(Outcome::MaySurvive);
}

QString ShredOutcomes::linksAndMissing() const {
    QString text;
    if (const int links = m_report.count(Outcome::LinkRemoved); links > 0)
        text +=
            QStringLiteral("; ") + CommandOutput::counted(links, "link removed", "links removed");
    if (const int missing = m_report.count(Outcome::Missing); missing > 0)
        text += QStringLiteral("; %1 ").arg(missing) +
                (missing == 1 ? QStringLiteral("does not exist") : QStringLiteral("do not exist"));
    return text;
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
    for (const QString& missing : report.missing())
        output.problem(missing + QStringLiteral(": ") + ShredReport::missingText());
    for (const ShredReport::Entry& doubtful : report.doubtful()) {
        if (doubtful.failedVerification)
            output.problem(doubtful.path + QStringLiteral(": ") + doubtful.why);
        else
            output.warning(doubtful.path + QStringLiteral(": ") + doubtful.why);
    }
    QJsonObject counts{{QStringLiteral("overwrittenInPlace"), report.count(Outcome::InPlace)},
                       {QStringLiteral("oldCopiesMaySurvive"), report.count(Outcome::MaySurvive)},
                       {QStringLiteral("notOverwritten"), report.count(Outcome::NotOverwritten)},
                       {QStringLiteral("linksRemoved"), report.count(Outcome::LinkRemoved)},
                       {QStringLiteral("missing"), report.count(Outcome::Missing)}};
    if (report.verified() + report.verificationFailed() > 0) {
        counts.insert(QStringLiteral("verified"), report.verified());
        counts.insert(QStringLiteral("verificationFailed"), report.verificationFailed());
    }
    document.insert(QStringLiteral("report"), counts);
}

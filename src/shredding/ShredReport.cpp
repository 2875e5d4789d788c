#include "shredding/ShredReport.h"

namespace {

// As many paths as KeptFiles shows: enough to see what happened.
constexpr qsizetype kShownPaths = 20;

const QString kNewLine = QStringLiteral("\r\n");

bool failed(Verification verification) {
    return verification == Verification::Differs || verification == Verification::Unreadable;
}

// Each path with what became of it, cut short as the other lists are.
QString pathLines(const QStringList& paths, const QString& said) {
    QStringList lines;
    for (qsizetype i = 0; i < std::min(paths.size(), kShownPaths); ++i)
        lines << paths[i] + QStringLiteral(" (") + said + ')';
    if (paths.size() > kShownPaths)
        lines << QStringLiteral("... and %1 more").arg(paths.size() - kShownPaths);
    return lines.join(kNewLine);
}

}  // namespace

std::optional<ShredReport::Outcome> ShredReport::outcomeOf(const ShredResult& result) {
    if (result.kept != KeptReason::None)
        return Outcome::NotOverwritten;
    if (result.missing)
        return Outcome::Missing;
    if (result.symbolicLink)
        return Outcome::LinkRemoved;
    if (!result.overwritten)
        return std::nullopt;
    return result.reach.plain() ? Outcome::InPlace : Outcome::MaySurvive;
}

QString ShredReport::linkRemovedText() {
    return QStringLiteral("link removed; what it points to was not touched");
}

QString ShredReport::missingText() {
    return QStringLiteral("does not exist");
}

QString ShredReport::doubtsOf(const ShredResult& result) {
    if (result.kept != KeptReason::None || !result.overwritten)
        return QString();
    QStringList why;
    if (!result.reach.plain())
        why.append(doubtText(result.reach));
    if (result.verification != Verification::NotAsked &&
        result.verification != Verification::Verified)
        why.append(verificationText(result.verification));
    return why.join(QStringLiteral("; "));
}

bool ShredReport::failedVerification(const ShredResult& result) {
    return failed(result.verification);
}

void ShredReport::note(const QString& path, const ShredResult& result) {
    const std::optional<Outcome> outcome = outcomeOf(result);
    if (!outcome)
        return;
    ++m_files;
    ++m_counts[int(*outcome)];
    if (*outcome == Outcome::NotOverwritten) {
        m_kept.note(path, result);
        return;
    }
    if (*outcome == Outcome::LinkRemoved) {
        m_removedLinks.append(path);
        return;
    }
    if (*outcome == Outcome::Missing) {
        m_missing.append(path);
        return;
    }
    if (*outcome == Outcome::MaySurvive) {
        for (const QString& reason : doubtText(result.reach).split(QStringLiteral("; "))) {
            if (!m_survivalReasons.contains(reason))
                m_survivalReasons.append(reason);
        }
    }
    if (result.verification != Verification::NotAsked) {
        m_verificationAsked = true;
        if (failed(result.verification))
            ++m_verificationFailed;
        else
            ++m_verified;
    }
    if (const QString why = doubtsOf(result); !why.isEmpty())
        m_doubtful.append({path, why, failed(result.verification)});
}

QString ShredReport::doubtText(const OverwriteReach& reach) {
    const QString fileSystem = reach.fileSystem.isEmpty() ? QStringLiteral("?") : reach.fileSystem;
    QStringList reasons;
    if (reach.has(Doubt::CopyOnWrite))
        reasons << QStringLiteral("copy-on-write file system: ") + fileSystem;
    if (reach.has(Doubt::SharedExtents))
        reasons << QStringLiteral("its blocks are shared with another file (a copy or a snapshot)");
    if (reach.has(Doubt::Overlay))
        reasons << QStringLiteral("overlay file system: the original may stay in a lower layer");
    if (reach.has(Doubt::RamBacked))
        reasons << QStringLiteral("RAM-backed file system: ") + fileSystem +
                       QStringLiteral(" (its pages may have gone to swap)");
    if (reach.has(Doubt::NetworkShare))
        reasons << QStringLiteral("network or user-space file system: ") + fileSystem;
    if (reach.has(Doubt::DataJournal))
        reasons << QStringLiteral("data journal (data=journal): the journal holds copies");
    if (reach.has(Doubt::LogStructured))
        reasons << QStringLiteral("log-structured file system: ") + fileSystem;
    if (reach.has(Doubt::RemappingDevice))
        reasons << (reach.discard ? QStringLiteral("SSD that remaps blocks (discard supported)")
                                  : QStringLiteral("SSD that remaps blocks"));
    return reasons.join(QStringLiteral("; "));
}

QString ShredReport::verificationText(Verification verification) {
    switch (verification) {
        case Verification::NotAsked:
        case Verification::Verified:
            break;
        case Verification::VerifiedThroughCache:
            return QStringLiteral(
                "verified, but read through the page cache: the file system refused direct "
                "reads");
        case Verification::Differs:
            return QStringLiteral(
                "verification failed: what was read back differs from the "
                "last pass");
        case Verification::Unreadable:
            return QStringLiteral("verification failed: it could not be read back");
    }
    return QString();
}

QString ShredReport::doubtfulLines(bool failedOnly) const {
    QStringList lines;
    qsizetype left = 0;
    for (const Entry& entry : m_doubtful) {
        if (failedOnly && !entry.failedVerification)
            continue;
        if (lines.size() == kShownPaths) {
            ++left;
            continue;
        }
        lines << entry.path + QStringLiteral(" (") + entry.why + ')';
    }
    if (left > 0)
        lines << QStringLiteral("... and %1 more").arg(left);
    return lines.join(kNewLine);
}

QStringList ShredReport::countLines() const {
    if (isEmpty())
        return {};
    QStringList lines;
    lines << QStringLiteral("Overwritten in place: %1").arg(count(Outcome::InPlace));
    QString maySurvive = QStringLiteral("Overwritten, but old copies may survive: %1")
                             .arg(count(Outcome::MaySurvive));
    if (!m_survivalReasons.isEmpty())
        maySurvive += QStringLiteral(" (") + m_survivalReasons.join(QStringLiteral("; ")) + ')';
    lines << maySurvive;
    lines << QStringLiteral("Not overwritten: %1").arg(count(Outcome::NotOverwritten));
    if (count(Outcome::LinkRemoved) > 0)
        lines << QStringLiteral("Links removed, what they point to not touched: %1")
                     .arg(count(Outcome::LinkRemoved));
    if (count(Outcome::Missing) > 0)
        lines << QStringLiteral("Paths that do not exist: %1").arg(count(Outcome::Missing));
    if (m_verificationAsked) {
        lines << QStringLiteral("Verified by reading back: %1").arg(m_verified);
        lines << QStringLiteral("Verification failed: %1").arg(m_verificationFailed);
    }
    return lines;
}

QString ShredReport::text() const {
    if (isEmpty())
        return QString();
    QStringList lines = countLines();
    if (!m_doubtful.isEmpty())
        lines << doubtfulLines(false);
    if (!m_kept.isEmpty())
        lines << m_kept.report();
    if (!m_removedLinks.isEmpty())
        lines << pathLines(m_removedLinks, linkRemovedText());
    if (!m_missing.isEmpty())
        lines << pathLines(m_missing, missingText());
    return lines.join(kNewLine);
}

QString ShredReport::warning() const {
    QStringList parts;
    if (m_verificationFailed > 0)
        parts << QStringLiteral("Reading back did not find what was written:") + kNewLine +
                     doubtfulLines(true);
    if (!m_kept.isEmpty())
        parts << m_kept.report();
    return parts.join(kNewLine);
}

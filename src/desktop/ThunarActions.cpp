#include "desktop/ThunarActions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>

#include "desktop/PosixShellText.h"
#include "fs/AtomicFile.h"
#include "platform/ProgramTitle.h"

namespace {

const QByteArray kEmptyFile = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n";

// Thunar writes its declaration with the encoding before the version, which XML does not
// allow; as Thunar reads only UTF-8, the declaration is read as the standard one.
QByteArray withStandardDeclaration(const QByteArray& text) {
    static const QRegularExpression declaration(
        QStringLiteral("^\\x{FEFF}?\\s*<\\?xml\\s[^?]*\\?>"));
    const QString decoded = QString::fromUtf8(text);
    const QRegularExpressionMatch match = declaration.match(decoded);
    if (!match.hasMatch())
        return text;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + decoded.mid(match.capturedEnd()).toUtf8();
}

// Where our action stands among the actions, by its place (0, 1, ...); -1 when it is not there.
// Later actions with our id are duplicates. Nothing when the text is no actions file.
struct Places {
    int ours = -1;
    QList<int> duplicates;
};

std::optional<Places> findOurs(const QByteArray& text, const QString& id) {
    QXmlStreamReader reader(text);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("actions"))
        return std::nullopt;
    Places places;
    int index = 0;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("action")) {
            reader.skipCurrentElement();
            continue;
        }
        QString actionId;
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("unique-id"))
                actionId = reader.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            else
                reader.skipCurrentElement();
        }
        if (actionId == id) {
            if (places.ours < 0)
                places.ours = index;
            else
                places.duplicates << index;
        }
        ++index;
    }
    // Read to the end so that a fault anywhere in the file counts.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return std::nullopt;
    return places;
}

void writeAction(QXmlStreamWriter& writer, const ShellVerb& verb) {
    const auto line = [&](const char* element, const QString& text) {
        writer.writeCharacters(QStringLiteral("\n\t"));
        writer.writeTextElement(QString::fromLatin1(element), text);
    };
    const auto flag = [&](const char* element) {
        writer.writeCharacters(QStringLiteral("\n\t"));
        writer.writeEmptyElement(QString::fromLatin1(element));
    };
    writer.writeStartElement(QStringLiteral("action"));
    line("icon", QStringLiteral("edit-delete"));
    line("name", verb.name);
    line("unique-id", verb.id());
    line("command", ThunarActions::command(verb));
    line("description", programTitle());
    line("patterns", QStringLiteral("*"));
    if (verb.target == ShellVerb::Target::Folders) {
        flag("directories");
    } else {
        for (const char* kind :
             {"audio-files", "image-files", "other-files", "text-files", "video-files"})
            flag(kind);
    }
    writer.writeCharacters(QStringLiteral("\n"));
    writer.writeEndElement();
}

}  // namespace

ThunarActions::ThunarActions(QString actionsFile, QStringList defaultFiles)
    : m_actionsFile(std::move(actionsFile)), m_defaultFiles(std::move(defaultFiles)) {}

QString ThunarActions::command(const ShellVerb& verb) {
    QStringList words;
    for (const CommandArgument& argument : verb.command) {
        // Thunar reads "%%" as one percent sign before the shell sees the command.
        words << (argument.isPath ? QStringLiteral("%f")
                                  : PosixShellText::quote(argument.text)
                                        .replace(QLatin1Char('%'), QLatin1String("%%")));
    }
    return words.join(' ');
}

std::optional<QByteArray> ThunarActions::merge(const QByteArray& actionsFile,
                                               const ShellVerb& verb) {
    const QByteArray text = withStandardDeclaration(actionsFile);
    const std::optional<Places> places = findOurs(text, verb.id());
    if (!places)
        return std::nullopt;

    QByteArray merged;
    QXmlStreamReader reader(text);
    QXmlStreamWriter writer(&merged);
    int depth = 0;
    int index = 0;
    bool written = false;
    while (!reader.atEnd()) {
        reader.readNext();
        const QXmlStreamReader::TokenType token = reader.tokenType();
        if (token == QXmlStreamReader::StartElement && depth == 1 &&
            reader.name() == QLatin1String("action")) {
            const int place = index++;
            if (place == places->ours) {
                writeAction(writer, verb);
                written = true;
                reader.skipCurrentElement();
                continue;
            }
            if (places->duplicates.contains(place)) {
                reader.skipCurrentElement();
                continue;
            }
        }
        if (token == QXmlStreamReader::EndElement && depth == 1 && !written) {
            writeAction(writer, verb);
            writer.writeCharacters(QStringLiteral("\n"));
            written = true;
        }
        writer.writeCurrentToken(reader);
        if (token == QXmlStreamReader::StartElement)
            ++depth;
        else if (token == QXmlStreamReader::EndElement)
            --depth;
        // The reader leaves out line breaks outside the root element; keep the parts apart.
        if (depth == 0 && (token == QXmlStreamReader::StartDocument ||
                           token == QXmlStreamReader::DTD || token == QXmlStreamReader::Comment ||
                           token == QXmlStreamReader::ProcessingInstruction))
            writer.writeCharacters(QStringLiteral("\n"));
    }
    if (reader.hasError())
        return std::nullopt;
    return merged;
}

std::optional<ThunarActions::StoredFile> ThunarActions::storedFile() const {
    const QByteArray path = QFile::encodeName(m_actionsFile);
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return StoredFile{m_actionsFile, false};
    // A link is followed only to a regular file of the user's own: dotfile managers keep the
    // file elsewhere and link it here. A link to anything else is not ours to write through.
    char* resolved = ::realpath(path.constData(), nullptr);
    if (resolved == nullptr)
        return std::nullopt;
    const QByteArray target(resolved);
    ::free(resolved);
    if (::lstat(target.constData(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid())
        return std::nullopt;
    return StoredFile{QFile::decodeName(target), true};
}

std::optional<QByteArray> ThunarActions::currentText(const StoredFile& stored) const {
    const QByteArray path = QFile::encodeName(stored.path);
    // Never through a (further) symbolic link, and never blocking on a pipe in the file's place.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT || stored.linked)
            return std::nullopt;
        for (const QString& fallback : m_defaultFiles) {
            QFile file(fallback);
            if (QFileInfo(fallback).isFile() && file.open(QIODevice::ReadOnly))
                return file.readAll();
        }
        return kEmptyFile;
    }
    struct stat status {};
    QFile file;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        (stored.linked && status.st_uid != ::geteuid()) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return text;
}

bool ThunarActions::publish(const ShellVerb& verb) {
    const std::optional<StoredFile> stored = storedFile();
    if (!stored)
        return false;
    const std::optional<QByteArray> current = currentText(*stored);
    if (!current)
        return false;
    const std::optional<QByteArray> merged = merge(*current, verb);
    if (!merged)
        return false;
    if (*merged == *current)
        return true;
    // Through a link, the file it names is replaced in its own folder; the link stays.
    return QDir().mkpath(QFileInfo(stored->path).absolutePath()) &&
           writeFileAtomically(stored->path, *merged);
}

#include "browser/JsonTextEdit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cctype>

namespace {

// One member of an object as it stands in the text.
struct Member {
    QString name;
    qsizetype valueBegin = 0;
    qsizetype valueEnd = 0;  // after the value
};

// An object as it stands in the text: where its braces are and its members in order.
struct ObjectText {
    qsizetype open = 0;   // the '{'
    qsizetype close = 0;  // the '}'
    QList<Member> members;
};

// Finds the extent of values in JSON text that QJsonDocument has accepted; every scan answers -1
// when the text is not as expected.
class Scanner {
  public:
    explicit Scanner(const QByteArray& text) : m_text(text) {}

    qsizetype skipBlank(qsizetype at) const {
        while (at < m_text.size() && (m_text[at] == ' ' || m_text[at] == '\t' ||
                                      m_text[at] == '\n' || m_text[at] == '\r'))
            ++at;
        return at;
    }

    // The end of the value that starts at `at` (no blank before it).
    qsizetype valueEnd(qsizetype at) const {
        if (at >= m_text.size())
            return -1;
        switch (m_text[at]) {
            case '"':
                return stringEnd(at);
            case '{': {
                ObjectText object;
                return readObject(at, object, false) ? object.close + 1 : -1;
            }
            case '[':
                return arrayEnd(at);
            default: {
                qsizetype end = at;
                while (end < m_text.size() &&
                       (std::isalnum(static_cast<unsigned char>(m_text[end])) ||
                        m_text[end] == '-' || m_text[end] == '+' || m_text[end] == '.'))
                    ++end;
                return end > at ? end : -1;
            }
        }
    }

    // Reads the object that starts at `at`; its members' names are decoded only when asked.
    bool readObject(qsizetype at, ObjectText& object, bool withNames) const {
        if (at >= m_text.size() || m_text[at] != '{')
            return false;
        object.open = at;
        qsizetype next = skipBlank(at + 1);
        if (next < m_text.size() && m_text[next] == '}') {
            object.close = next;
            return true;
        }
        for (;;) {
            const qsizetype nameEnd = stringEnd(next);
            if (nameEnd < 0)
                return false;
            Member member;
            if (withNames)
                member.name = decodedString(next, nameEnd);
            const qsizetype colon = skipBlank(nameEnd);
            if (colon >= m_text.size() || m_text[colon] != ':')
                return false;
            member.valueBegin = skipBlank(colon + 1);
            member.valueEnd = valueEnd(member.valueBegin);
            if (member.valueEnd < 0)
                return false;
            object.members.append(member);
            next = skipBlank(member.valueEnd);
            if (next >= m_text.size())
                return false;
            if (m_text[next] == '}') {
                object.close = next;
                return true;
            }
            if (m_text[next] != ',')
                return false;
            next = skipBlank(next + 1);
        }
    }

  private:
    qsizetype stringEnd(qsizetype at) const {
        if (at >= m_text.size() || m_text[at] != '"')
            return -1;
        for (qsizetype i = at + 1; i < m_text.size(); ++i) {
            if (m_text[i] == '\\')
                ++i;
            else if (m_text[i] == '"')
                return i + 1;
        }
        return -1;
    }

    qsizetype arrayEnd(qsizetype at) const {
        qsizetype next = skipBlank(at + 1);
        if (next < m_text.size() && m_text[next] == ']')
            return next + 1;
        for (;;) {
            const qsizetype end = valueEnd(next);
            if (end < 0)
                return -1;
            next = skipBlank(end);
            if (next >= m_text.size())
                return -1;
            if (m_text[next] == ']')
                return next + 1;
            if (m_text[next] != ',')
                return -1;
            next = skipBlank(next + 1);
        }
    }

    // The text of a string token, escapes and all, as a JSON reader gives it.
    QString decodedString(qsizetype begin, qsizetype end) const {
        const QByteArray array = '[' + m_text.mid(begin, end - begin) + ']';
        return QJsonDocument::fromJson(array).array().at(0).toString();
    }

    const QByteArray& m_text;
};

// The value that path makes: {"a":{"b":value}} for the path a, b.
QJsonValue nested(const QStringList& path, const QJsonValue& value) {
    QJsonValue result = value;
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        result = QJsonObject{{path[i], result}};
    return result;
}

QByteArray memberText(const QString& name, const QJsonValue& value) {
    return JsonTextEdit::valueText(name) + ':' + JsonTextEdit::valueText(value);
}

}  // namespace

QByteArray JsonTextEdit::valueText(const QJsonValue& value) {
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

std::optional<QByteArray> JsonTextEdit::withValue(const QByteArray& text, const QStringList& path,
                                                  const QJsonValue& value) {
    if (path.isEmpty() || !QJsonDocument::fromJson(text).isObject())
        return std::nullopt;
    const Scanner scanner(text);
    qsizetype at = scanner.skipBlank(0);
    QByteArray result = text;
    for (qsizetype depth = 0; depth < path.size(); ++depth) {
        ObjectText object;
        if (!scanner.readObject(at, object, true))
            return std::nullopt;
        const Member* found = nullptr;
        for (const Member& member : std::as_const(object.members))
            if (member.name == path[depth])
                found = &member;
        const QStringList rest = path.mid(depth + 1);
        if (!found) {
            const QByteArray added = memberText(path[depth], nested(rest, value));
            if (object.members.isEmpty())
                return result.insert(object.open + 1, added);
            return result.insert(object.members.last().valueEnd, ',' + added);
        }
        if (rest.isEmpty() || text[found->valueBegin] != '{')
            return result.replace(found->valueBegin, found->valueEnd - found->valueBegin,
                                  valueText(nested(rest, value)));
        at = found->valueBegin;
    }
    return std::nullopt;
}

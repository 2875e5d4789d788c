#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QStringList>
#include <optional>

// Changes one member of a JSON object in its text and leaves every other byte as it was: the
// order of the members, their spacing, the escapes and the number forms the writer chose. A
// browser's settings file stays the file its browser wrote, apart from the values set here.
class JsonTextEdit {
  public:
    // text with the member at path (object names from the top) set to value. A member that is
    // there has its value replaced where it stands (of a name given twice, the last, which is
    // the one readers keep); a missing one is added at the end of its object, with the objects
    // on the way made when they are missing, and a value on the way that is no object replaced
    // by one. nullopt when text is not one JSON object or the path is empty.
    static std::optional<QByteArray> withValue(const QByteArray& text, const QStringList& path,
                                               const QJsonValue& value);

    // A value as compact JSON text.
    static QByteArray valueText(const QJsonValue& value);
};

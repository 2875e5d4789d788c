#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

// The saved design of a control: named values, names compared without regard to case. A control
// writes a value only when it differs from its saving default and reads a missing one as its
// loading default, so a bag holds just what was changed.
class PropertyBag {
  public:
    // The stored value, or defaultValue when the name is missing.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;
    // Stores value unless it equals defaultValue; an equal value removes an older entry.
    void WriteProperty(const QString& name, const QVariant& value,
                       const QVariant& defaultValue = {});

    bool contains(const QString& name) const;
    // The names as written, in no particular order.
    QStringList names() const;
    bool isEmpty() const { return m_values.isEmpty(); }

    // Equality as the bag sees it: a missing value and an empty picture both mean "no picture";
    // two pictures are equal when they share their image; other values by their own comparison.
    static bool sameValue(const QVariant& a, const QVariant& b);

  private:
    struct Entry {
        QString name;
        QVariant value;
    };
    QHash<QString, Entry> m_values;  // keyed by the folded name
};

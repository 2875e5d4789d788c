#pragma once

#include <QString>
#include <QWidget>

// Finds a control of the main window by its name. Every name the program uses is built by
// MainWindowUi; a missing one is a programming error.
template <typename T>
T* control(const QObject* root, const QString& name) {
    T* found = root->findChild<T*>(name);
    Q_ASSERT_X(found, "control", qPrintable(name));
    return found;
}

// Member i of a control array, named as "name(i)".
inline QString member(const char* array, int index) {
    return QString::fromLatin1(array) + '(' + QString::number(index) + ')';
}

#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

// Finds a control of the main window by its name. Every name the program uses is built by
// MainWindowUi; a missing one (or one of another kind) is a programming error, and ends the
// program at once in every build rather than leaving a null pointer for later.
template <typename T>
T* control(const QObject* root, const QString& name) {
    T* found = root->findChild<T*>(name);
    if (!found)
        qFatal("control: no %s named %s", T::staticMetaObject.className(), qPrintable(name));
    return found;
}

// Member i of a control array, named as "name(i)".
inline QString member(const char* array, int index) {
    return QString::fromLatin1(array) + '(' + QString::number(index) + ')';
}

#pragma once

#include <QString>
#include <QTime>

// The reversible scrambling that older versions of the program stored the password in: one
// line of the form <D><scrambled characters><blank><K2>, D = K1 + K2 a single digit. It hides
// nothing from a reader of the file, so new passwords are stored as a hash (PasswordStore);
// these routines remain so that a file in this form is still read.
//
// Characters are codes 0 to 255 (Latin-1), as the file's bytes are.
namespace PasswordScramble {

// The fixed key and the range K1 is drawn from: D = K1 + K2 stays within 5..9.
inline constexpr int kKey2 = 4;
inline constexpr int kKey1Low = 1;
inline constexpr int kKey1High = 5;

// The scrambled line of text (without line end). key1 + key2 and key2 must be single digits
// and text must hold characters of codes 0 to 255 only.
QString Encript(const QString& text, int key1, int key2);

// The password from a scrambled line, blanks at both ends removed. D is taken from the first
// character, so a line written with any keys reads back.
QString Decript(const QString& line);

// A whole number in [low, high] (0 <= low <= high <= 10), drawn from a generator seeded with
// the seconds since midnight of timeOfDay.
int RandomBetween(int low, int high, QTime timeOfDay = QTime::currentTime());

}  // namespace PasswordScramble

#pragma once

#include <QString>

// The system clipboard, as far as the program touches it: emptying it.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Empties the clipboard of all its contents; an empty clipboard stays empty. False with
    // *whyNot (a clause for the user) when the desktop kept what it held or could not be asked.
    virtual bool clear(QString* whyNot) = 0;
};

#pragma once

// The system clipboard, as far as the program touches it: emptying it.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Empties the clipboard of all its contents; an empty clipboard stays empty.
    virtual void clear() = 0;
};

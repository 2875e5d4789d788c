#pragma once

// The system clipboard, as far as the program touches it: emptying it.
class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Empties the clipboard of all its contents; an empty clipboard stays empty.
    virtual void clear() = 0;
};

// QClipboard: both the clipboard and, where the desktop has one, the mouse selection, since
// either can hold what the user copied last. Does nothing without a GUI application.
class QtClipboard : public Clipboard {
  public:
    void clear() override;
};

#pragma once

// Gives the user read, write and search rights on an open folder the user owns that lacks
// them (a folder made read-only), so that what is in it can be removed. Folders of others, and
// anything that is no folder, are left as they are.
void makeFolderChangeable(int folderFd);

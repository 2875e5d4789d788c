#pragma once

class PlatformPaths;

// Removes the temporary files that a save interrupted by a crash or a power cut left in the
// folders the program replaces files in: the program folder, the password file's folder, the
// autostart folder and the file managers' action folders. Only the program's own temporary
// files are touched (see removeStaleTemporaryFiles). Returns how many were removed.
int removeLeftoverTemporaryFiles(const PlatformPaths& paths);

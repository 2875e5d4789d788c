#pragma once

#include <QString>
#include <QStringList>

// A synthetic drive for the walk benchmarks: folders fanning out ten at a time below twenty
// top-level folders, ten files in each folder with everyday names, one file in a hundred
// named like a temporary file (in varying case). Nothing lies directly in the root.
struct BenchTree {
    static constexpr int kFolders = 20000;
    static constexpr int kFilesPerFolder = 10;

    // Creates the tree below root (which must not exist yet); false on any failure.
    static bool create(const QString& root);
    // The number of files a walk with onePattern() finds in it.
    static int expectedMatches();

    static QStringList onePattern();
    // Twenty patterns, the first the same as onePattern(), the others matching nothing there.
    static QStringList twentyPatterns();
};

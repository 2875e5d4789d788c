#pragma once

#include <QString>

class PlatformPaths;

// What the About box says: the program, its version, who holds it, and where its files live,
// as plain text.
namespace AboutDorvane {

QString title();
QString text(const PlatformPaths& paths);

}  // namespace AboutDorvane

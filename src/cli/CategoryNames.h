#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "cleaning/CleanCategories.h"

// The clean categories as the command line names them: stable kebab-case words, one for each
// check box of the window, in the order the run goes through them. The pattern sweep has no
// box; it is named "pattern-sweep".
namespace CategoryNames {

QString of(CleanCategories::Step step);
std::optional<CleanCategories::Step> step(const QString& name);
// The names of the check boxes, in run order.
QStringList ofCheckBoxes();

}  // namespace CategoryNames

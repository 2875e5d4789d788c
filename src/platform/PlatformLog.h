#pragma once

#include <QLoggingCategory>

// Diagnostics of the platform services; silent unless enabled through QT_LOGGING_RULES.
Q_DECLARE_LOGGING_CATEGORY(dorvanePlatformLog)

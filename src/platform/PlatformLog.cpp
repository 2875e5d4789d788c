#include "platform/PlatformLog.h"

Q_LOGGING_CATEGORY(dorvanePlatformLog, "dorvane.platform", QtInfoMsg)

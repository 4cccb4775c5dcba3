/*
 * Lets the save code's sources share one logging category.
 */
#pragma once

#include <QLoggingCategory>

namespace saves {

Q_DECLARE_LOGGING_CATEGORY(lcSaves)

} // namespace saves

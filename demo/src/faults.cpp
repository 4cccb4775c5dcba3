/*
 * Keeps the faults' command-line names in one table, which both parsing and listing read.
 */
#include "faults.h"

#include <QStringList>

#include <utility>

namespace {

// A new fault needs a row here to be selectable; Fault::None has none, so "none" is not accepted.
const std::pair<const char*, Fault> kNames[] = {
    {"slow-config", Fault::SlowConfig},         {"reset-config", Fault::ResetConfig},
    {"error-config", Fault::ErrorConfig},       {"huge-movie", Fault::HugeMovie},
    {"endless-policy", Fault::EndlessPolicy},   {"stalled-socket", Fault::StalledSocket},
    {"flooding-socket", Fault::FloodingSocket},
};

} // namespace

// The whole name must match, including case.
std::optional<Fault> ParseFault(const QString& name)
{
    for (const auto& [text, fault] : kNames) {
        if (name == QLatin1String(text))
            return fault;
    }
    return std::nullopt;
}

QString FaultNames()
{
    QStringList names;
    for (const auto& entry : kNames)
        names.append(QLatin1String(entry.first));
    return names.join(", ");
}

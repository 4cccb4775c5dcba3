#pragma once

#include "platform/account.h"

#include <QString>
#include <QStringList>

#include <optional>

// What a client is started for.
struct StartOptions {
    platform::Account account;
    // Started in place of a client that is ending: wait for it to let go of the profile.
    bool waitForProfile = false;
};

// The command line read: either the options to start with, or a message for the terminal and
// the status to end with.
struct CommandLine {
    std::optional<StartOptions> start;
    QString message;
    int exitCode = 0;
};

// Reads the arguments (the program's name first) that the toolkit left.
CommandLine ParseCommandLine(const QStringList& arguments);

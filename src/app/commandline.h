#pragma once

#include "platform/account.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What a client is started for.
struct StartOptions {
    platform::Account account;
    // Started in place of a client that is ending: wait for it to let go of the profile.
    bool waitForProfile = false;
    // Another landing page than the configured one; empty for the configured one.
    QString landingPage;

    // The page the lobby shows: the one given, or the configured one.
    QUrl LandingPage() const;
    // What a client started from this one is given to keep its landing page: the option when
    // one was given, nothing otherwise.
    QStringList LandingPageArguments() const;
};

// The command line read: either the options to start with, or a text for the terminal (the
// help, the version, or what is wrong: then on standard error) and the status to end with.
struct CommandLine {
    std::optional<StartOptions> start;
    QString message;
    int exitCode = 0;
};

// Reads the arguments, the program's name first.
CommandLine ParseCommandLine(const QStringList& arguments);

#pragma once
// What a command does with its arguments before anything else, so that it answers in any terminal,
// with or without a display: --help and --version are answered, an option it does not know or one
// without its value is refused.
#include <QString>
#include <QStringList>

#include <functional>

// The name the command was called by: the base name of its first argument, else `fallback`.
QString commandName(const QStringList& args, const QString& fallback);

// The text that answers the first --help (or -h) or --version among the arguments after the
// first, or an empty text when there is neither. help(name) gives the help text for the command's
// name; the version line is the name and the program's version.
QString helpOrVersionText(const QStringList& args, const QString& name, const std::function<QString(const QString&)>& help);

// An argument a command refuses: an option it does not know, or one whose value is missing.
struct RefusedOption {
    QString option; // empty when none is refused
    bool valueMissing = false;
};

// For a program with windows whose only options of its own are --help and --version, answered
// before: the first argument after the first that is an option (a dash and a letter, or two dashes)
// other than those the window toolkit documents (-platform, -style, -display ..., with one dash or
// two), or a toolkit option without its value (at the end, or an empty word or an option in its
// place).
RefusedOption refusedWindowedOption(const QStringList& args);

// The line that refuses an option, as the command `name` writes it to standard error.
QString unknownOptionLine(const QString& name, const QString& option);
QString refusedOptionLine(const QString& name, const RefusedOption& refused);

// The arguments of main() as texts in the system's encoding, before any application object.
QStringList mainArguments(int argc, char** argv);

// A word a POSIX shell reads back as it is: quoted where it holds anything but plain letters.
QString shellWord(const QString& s);

#pragma once
// --help and --version: a command answers them before anything else, so that they work in any
// terminal, with or without a display.
#include <QString>
#include <QStringList>

#include <functional>

// The name the command was called by: the base name of its first argument, else `fallback`.
QString commandName(const QStringList& args, const QString& fallback);

// The answer to the first --help (or -h) or --version among the arguments after the first, or
// an empty text when there is neither. help(name) gives the help text for the command's name;
// the version line is the name and the program's version.
QString infoOptionAnswer(const QStringList& args, const QString& name, const std::function<QString(const QString&)>& help);

// The arguments of main() as texts in the system's encoding, before any application object.
QStringList mainArguments(int argc, char** argv);
